/*
 * Runs NumericText::ToNumber over two tables of decimal texts and checks the long double it
 * returns. Each _data slot turns a table into test rows that carry only a case index, and the
 * matching test slot uses that index to fetch the text, the overflow flag and the expected value.
 * Both end in CompareExactly.
 */
#include "DecimalConversionCases.h"
#include "DecimalTieText.h"
#include "NumericText.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using DecimalTieText::Fnv1a;
using DecimalTieText::TieText;

// Hexadecimal notation shows the exact binary value, so two neighbours that rounded decimals would
// print alike still differ in the message.
QByteArray Hex(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", value);
    return text;
}

// Bit for bit, so that a zero's sign counts too.
void CompareExactly(std::string_view text, bool overflows, long double expected)
{
    const std::optional<long double> value = NumericText::ToNumber(text);
    if (overflows) {
        QVERIFY2(!value, Hex(value.value_or(0)).constData());
        return;
    }
    // A failure returns here, before the empty optional is dereferenced.
    QVERIFY(value.has_value());
    QVERIFY2(*value == expected && std::signbit(*value) == std::signbit(expected),
             (Hex(*value) + " instead of " + Hex(expected)).constData());
}

} // namespace

// Expected values come from exact rational arithmetic in
// generate_decimal_conversion_cases.py.
class TestDecimalConversion : public QObject {
    Q_OBJECT
private slots:
    void roundsTiesAndNearTiesToNearestEven_data()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < int(std::size(DecimalTieCases)); ++i)
            QTest::newRow(DecimalTieCases[i].name) << i;
    }
    void roundsTiesAndNearTiesToNearestEven()
    {
        QFETCH(int, caseIndex);
        const DecimalTieCase& tie = DecimalTieCases[caseIndex];
        const std::string text = TieText(tie);
        // Checks the generated text first, so that a failure below points at the conversion.
        QCOMPARE(Fnv1a(text), tie.textHash);
        CompareExactly(text, tie.overflows, tie.expected);
    }

    void roundsDecimalsToNearest_data()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < int(std::size(DecimalTextCases)); ++i)
            QTest::newRow(DecimalTextCases[i].name) << i;
    }
    void roundsDecimalsToNearest()
    {
        QFETCH(int, caseIndex);
        const DecimalTextCase& decimal = DecimalTextCases[caseIndex];
        CompareExactly(decimal.text, decimal.overflows, decimal.expected);
    }
};

QTEST_APPLESS_MAIN(TestDecimalConversion)
#include "tst_decimalconversion.moc"
