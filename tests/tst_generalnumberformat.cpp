/*
 * Runs FormatGeneral over a table of long double values and compares each result with its expected
 * text. A data row carries just an index into that table, and the test looks up value and text
 * with it. A second test feeds negative values that must print as a plain 0.
 */
#include "GeneralNumberFormat.h"
#include "GeneralNumberFormatCases.h"

#include <QTest>
#include <cfloat>

class TestGeneralNumberFormat : public QObject {
    Q_OBJECT
private slots:
    // Expected texts come from exact rational arithmetic in
    // generate_general_number_format_cases.py.
    void formatsLikeExactArithmetic_data()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < int(std::size(GeneralNumberFormatCases)); ++i)
            QTest::newRow(GeneralNumberFormatCases[i].name) << i;
    }
    void formatsLikeExactArithmetic()
    {
        QFETCH(int, caseIndex);
        const GeneralNumberFormatCase& formatCase = GeneralNumberFormatCases[caseIndex];
        QCOMPARE(QByteArray::fromStdString(FormatGeneral(formatCase.value)),
                 QByteArray(formatCase.expected));
    }

    void neverWritesNegativeZero_data()
    {
        QTest::addColumn<long double>("value");
        QTest::newRow("negative zero") << -0.0L;
        // Half the smallest normal value is a denormal: still nonzero and below zero, so comparing
        // with zero would not be enough to drop the sign.
        QTest::newRow("negative denormal") << -LDBL_MIN / 2;
        QTest::newRow("negative smallest denormal") << -LDBL_TRUE_MIN;
    }
    void neverWritesNegativeZero()
    {
        QFETCH(long double, value);
        QCOMPARE(QByteArray::fromStdString(FormatGeneral(value)), QByteArrayLiteral("0"));
    }
};

QTEST_APPLESS_MAIN(TestGeneralNumberFormat)
#include "tst_generalnumberformat.moc"
