/*
 * Checks that value text is parsed into a long double, and that cell text is rewritten by applying
 * an operation and that value to it. The checks are mostly table-driven: a slot ending in _data
 * declares columns and adds rows, then Qt Test runs the slot of the same base name once per row,
 * which fetches the columns by name. Parsing is tested on its own first, for accepted and rejected
 * text, and the cell tests then go through both steps together. Two further tests cover feeding a
 * result back in as a cell, and running under altered floating-point settings. Many expected
 * values rely on long double having a 64-bit significand and the x87 extended exponent range.
 */
#include "ModifyArithmetic.h"

#include <QTest>
#include <cfenv>
#if __has_include(<fpu_control.h>)
#include <fpu_control.h>
#endif

using Kind = CellModification::Kind;
using Op = ModifyOperationType;

namespace {

// The view does not own the bytes, so the array must outlive it and stay unmodified while it is
// used. The length is passed explicitly, so an empty array gives an empty view.
std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The operation goes to both calls because it also decides which values are acceptable: "0" is
// read for Multiply but refused for Divide. value() throws if the text is refused, so rows using
// this helper need a valid value text.
CellModification Modify(std::string_view cell, Op operation, std::string_view valueText)
{
    return ModifyCellText(cell, operation, ReadModifyValue(valueText, operation).value());
}

} // namespace

class TestModifyArithmetic : public QObject {
    Q_OBJECT
private slots:
    void readsTheValue_data()
    {
        QTest::addColumn<QByteArray>("valueText");
        QTest::addColumn<Op>("operation");
        // The expected values need the L suffix: the type streamed into a row must match the
        // column's, and a plain 0.02 would already have been rounded to double.
        QTest::addColumn<long double>("value");

        QTest::newRow("plain") << QByteArray("2") << Op::Multiply << 2.0L;
        QTest::newRow("blanks around") << QByteArray(" 2 ") << Op::Multiply << 2.0L;
        QTest::newRow("percent") << QByteArray("50%") << Op::Multiply << 0.5L;
        QTest::newRow("percent for set") << QByteArray("-50%") << Op::Set << -0.5L;
        // Extra percent signs do not divide again: "2%%" is 2 / 100 = 0.02, not 0.0002.
        QTest::newRow("two percents") << QByteArray("2%%") << Op::Divide << 0.02L;
        QTest::newRow("zero for multiply") << QByteArray("0") << Op::Multiply << 0.0L;
        QTest::newRow("zero percent for set") << QByteArray("0%") << Op::Set << 0.0L;
        QTest::newRow("small divisor") << QByteArray("0.0001") << Op::Divide << 0.0001L;
        // 1e-4940 is below the smallest normal extended value (about 3.4e-4932) but still a
        // nonzero denormal, so it must be accepted as a divisor.
        QTest::newRow("denormal divisor") << QByteArray("1e-4940") << Op::Divide << 1e-4940L;
        QTest::newRow("zero to add") << QByteArray("0") << Op::Add << 0.0L;
        QTest::newRow("zero to subtract") << QByteArray("-0") << Op::Subtract << 0.0L;
        QTest::newRow("percent to add") << QByteArray("10%") << Op::Add << 0.1L;
    }
    void readsTheValue()
    {
        QFETCH(QByteArray, valueText);
        QFETCH(Op, operation);
        QFETCH(long double, value);
        // The comparison is exact, with no tolerance. An empty result never equals a number, so
        // refused text fails here too.
        QVERIFY(ReadModifyValue(View(valueText), operation) == value);
    }

    void rejectsWrongValues_data()
    {
        QTest::addColumn<QByteArray>("valueText");
        QTest::addColumn<Op>("operation");

        QTest::newRow("comma separator") << QByteArray("1,5") << Op::Multiply;
        QTest::newRow("percent first") << QByteArray("%2") << Op::Multiply;
        QTest::newRow("empty") << QByteArray() << Op::Set;
        QTest::newRow("blanks") << QByteArray("   ") << Op::Multiply;
        QTest::newRow("word") << QByteArray("abc") << Op::Set;
        QTest::newRow("overflow") << QByteArray("1e4999") << Op::Multiply;
        // The largest extended value is about 1.19e4932, so this lies just outside the range.
        QTest::newRow("negative overflow") << QByteArray("-1e4933") << Op::Set;
        QTest::newRow("leftover exponent digit") << QByteArray("1e5000") << Op::Multiply;
        QTest::newRow("divide by 0") << QByteArray("0") << Op::Divide;
        QTest::newRow("divide by -0") << QByteArray("-0") << Op::Divide;
        QTest::newRow("divide by 0.0") << QByteArray("0.0") << Op::Divide;
        QTest::newRow("divide by 0%") << QByteArray("0%") << Op::Divide;
        QTest::newRow("divide by lone point") << QByteArray(".") << Op::Divide;
        // Nonzero as written, but below the smallest denormal (about 3.6e-4951), so it cannot be
        // told from zero once stored and must be refused as a divisor.
        QTest::newRow("divide by underflow") << QByteArray("1e-4999") << Op::Divide;
        QTest::newRow("add a word") << QByteArray("ten") << Op::Add;
        QTest::newRow("subtract nothing") << QByteArray() << Op::Subtract;
        QTest::newRow("add beyond extended") << QByteArray("1e4999") << Op::Add;
    }
    void rejectsWrongValues()
    {
        QFETCH(QByteArray, valueText);
        QFETCH(Op, operation);
        QVERIFY(!ReadModifyValue(View(valueText), operation).has_value());
    }

    void modifiesCells_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<Op>("operation");
        QTest::addColumn<QByteArray>("valueText");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("newText");

        // Streams the fields in the order the columns were declared; the two orders must stay in
        // step.
        const auto changed = [](const char* name, const char* cell, Op operation,
                                const char* valueText, const char* newText) {
            QTest::newRow(name) << QByteArray(cell) << operation << QByteArray(valueText)
                                << Kind::Changed << QByteArray(newText);
        };
        // Results that change nothing must also leave newText empty, hence the empty last column.
        const auto unchanged = [](const char* name, const char* cell, Op operation,
                                  const char* valueText, Kind kind) {
            QTest::newRow(name) << QByteArray(cell) << operation << QByteArray(valueText) << kind
                                << QByteArray();
        };

        changed("integer doubled", "12", Op::Multiply, "2", "24");
        changed("decimal becomes integer-looking", "1.50", Op::Multiply, "2", "3");
        changed("exponent cell keeps general format", "1e2", Op::Multiply, "2", "200");
        changed("blanks dropped", " 5 ", Op::Multiply, "1", "5");
        changed("leading zeros dropped", "007", Op::Multiply, "1", "7");
        changed("plus sign dropped", "+5", Op::Multiply, "1", "5");

        // A cell written as an integer stays one, and exact halves go to the even neighbour: 5 / 2
        // = 2.5 gives 2, while 7 / 2 = 3.5 gives 4.
        changed("tie 2.5 to even", "5", Op::Divide, "2", "2");
        changed("tie 3.5 to even", "7", Op::Divide, "2", "4");
        changed("tie 1.5 to even", "3", Op::Divide, "2", "2");
        changed("tie -4.5 to even", "-3", Op::Multiply, "1.5", "-4");
        changed("tie -2.5 to even", "-5", Op::Divide, "2", "-2");
        // The exact product is 4611686015206162432.5. It takes 63 significant bits, so double
        // precision would lose the half and the tie could not be seen.
        changed("tie at 2^62 to even", "2147483647", Op::Multiply, "2147483647.5",
                "4611686015206162432");
        changed("integer third rounds down", "1", Op::Divide, "3", "0");
        // The decimal point in "1.0" makes this a decimal cell, so the result keeps 15 significant
        // digits instead of rounding to 0 as in the row above.
        changed("decimal third", "1.0", Op::Divide, "3", "0.333333333333333");
        changed("decimal two thirds", "2.0", Op::Divide, "3", "0.666666666666667");

        changed("percent of percent", "12%", Op::Multiply, "50%", "6%");
        // The operation works on the number in front of the sign, here 30, and the value is 0.5.
        // As 30 is an integer, 0.5 rounds to the even 0; the next row has a decimal cell and keeps
        // 0.5.
        changed("set percent on integer percent", "30%", Op::Set, "50%", "0%");
        changed("set percent on decimal percent", "30.5%", Op::Set, "50%", "0.5%");
        changed("text after percent dropped", "50% bonus", Op::Multiply, "2", "100%");
        changed("blank before percent dropped", "5 %", Op::Multiply, "1", "5%");
        changed("second percent dropped", "25%%", Op::Multiply, "2", "50%");
        changed("set plain value on percent", "30%", Op::Set, "2", "2%");

        changed("set on integer rounds", "7", Op::Set, "2.5", "2");
        changed("set on decimal", "7.0", Op::Set, "2.5", "2.5");

        // Decimal results switch notation by size: 0.0001 is written out, and 0.00001 becomes
        // 1E-5. At the upper end 1.5E14 is written out and 1.5E15 is not.
        changed("lowest fixed exponent", "0.001", Op::Multiply, "0.1", "0.0001");
        changed("first scientific exponent", "0.001", Op::Multiply, "0.01", "1E-5");
        changed("half times 0.0001", "0.5", Op::Multiply, "0.0001", "5E-5");
        changed("1.5E14 written out", "1.5", Op::Multiply, "1E14", "150000000000000");
        changed("1.5E15 scientific", "1.5", Op::Multiply, "1E15", "1.5E15");
        changed("1E15 scientific", "1.0", Op::Multiply, "1E15", "1E15");
        changed("integer cell writes all digits", "1", Op::Multiply, "1E15", "1000000000000000");

        changed("integer times zero", "2", Op::Multiply, "0", "0");
        // In floating point -2.5 * 0 is negative zero, whose sign must not reach the text.
        changed("negative times zero is not -0", "-2.5", Op::Multiply, "0", "0");
        changed("negative integer times zero", "-2", Op::Multiply, "0", "0");
        changed("divide by small value", "1", Op::Divide, "0.0001", "10000");
        changed("underflow writes 0", "1e-4940", Op::Multiply, "1", "0");

        // The product is odd and needs 62 bits; double would give 4611686014132420608.
        changed("product beyond 53 bits exact", "2147483647", Op::Multiply, "2147483647",
                "4611686014132420609");
        changed("2^32 is no integer text", "4294967296", Op::Multiply, "1", "4294967296");
        // -2^31 * 2^32 is exactly -2^63, the lowest result allowed. The positive counterpart,
        // 2^63, is one too large and is expected as OutOfRange further down.
        changed("smallest 64-bit integer", "-2147483648", Op::Multiply, "4294967296",
                "-9223372036854775808");
        changed("largest extended kept", "1.18973149535723176502e4932", Op::Multiply, "1",
                "1.18973149535723E4932");

        changed("add to integer", "12", Op::Add, "3", "15");
        changed("subtract below zero", "5", Op::Subtract, "7", "-2");
        changed("add zero rewrites", "+05", Op::Add, "0", "5");
        changed("add a negative value", "5", Op::Add, "-7", "-2");
        changed("subtract a negative value", "5", Op::Subtract, "-7", "12");
        changed("integer sum beyond 32 bits", "2147483647", Op::Add, "2147483647", "4294967294");
        changed("integer sum beyond 53 bits exact", "-2147483648", Op::Add, "9223372034707292159",
                "9223372032559808511");
        changed("add tie 4.5 to even", "4", Op::Add, "0.5", "4");
        changed("add tie 5.5 to even", "5", Op::Add, "0.5", "6");
        changed("subtract tie 2.5 to even", "3", Op::Subtract, "0.5", "2");
        changed("subtract tie -4.5 to even", "-4", Op::Subtract, "0.5", "-4");
        changed("add to decimal", "1.2", Op::Add, "0.1", "1.3");
        changed("decimal sum becomes integer-looking", "1.5", Op::Add, "1.5", "3");
        changed("subtract decimal", "0.1", Op::Subtract, "0.3", "-0.2");
        changed("difference of equals is not -0", "-2.5", Op::Subtract, "-2.5", "0");
        changed("sum of opposites is not -0", "-2.5", Op::Add, "2.5", "0");
        changed("add to small decimal", "0.001", Op::Add, "0.0001", "0.0011");
        // A plain value counts as percentage points: 34 + 10 = 44.
        changed("add to percent adds points", "34%", Op::Add, "10", "44%");
        changed("subtract points from percent", "34%", Op::Subtract, "10", "24%");
        changed("add to decimal percent", "34.5%", Op::Add, "0.25", "34.75%");
        changed("text after percent dropped by add", "5% bonus", Op::Add, "1", "6%");
        // The percentage is not taken of the cell: 10% is simply 0.1, so 2.0 gives 2.1 and not
        // 2.2. Likewise 34.5% below becomes 34.6%.
        changed("percent value added to decimal", "2.0", Op::Add, "10%", "2.1");
        changed("percent value added to integer rounds", "2", Op::Add, "60%", "3");
        changed("percent value added to percent", "34.5%", Op::Add, "10%", "34.6%");
        changed("percent value subtracted", "1.5", Op::Subtract, "50%", "1");

        unchanged("empty cell", "", Op::Set, "2.5", Kind::NotNumber);
        unchanged("text cell", "abc", Op::Set, "2.5", Kind::NotNumber);
        unchanged("percent sign only", "%", Op::Multiply, "2", Kind::NotNumber);
        unchanged("word with percent", "x%", Op::Multiply, "2", Kind::NotNumber);

        unchanged("integer beyond 64-bit", "2147483647", Op::Multiply, "10000000000",
                  Kind::OutOfRange);
        unchanged("integer at 2^63", "-2147483648", Op::Multiply, "-4294967296", Kind::OutOfRange);
        unchanged("set huge on integer", "7", Op::Set, "1e30", Kind::OutOfRange);
        unchanged("product beyond extended", "1e4932", Op::Multiply, "10", Kind::OutOfRange);
        unchanged("negative product beyond extended", "1e4932", Op::Multiply, "-10",
                  Kind::OutOfRange);
        unchanged("quotient beyond extended", "1e4932", Op::Divide, "0.1", Kind::OutOfRange);
        unchanged("quotient by denormal", "1", Op::Divide, "1e-4940", Kind::OutOfRange);
        unchanged("integer sum at 2^63", "2147483647", Op::Add, "9223372034707292161",
                  Kind::OutOfRange);
        // The exact result is -2^63 - 1. In double it would round to -2^63 and look as if it
        // fitted.
        unchanged("integer difference below -2^63", "-2147483648", Op::Subtract,
                  "9223372034707292161", Kind::OutOfRange);
        unchanged("sum beyond extended", "1.1e4932", Op::Add, "1.1e4932", Kind::OutOfRange);
        unchanged("difference beyond extended", "-1.1e4932", Op::Subtract, "1.1e4932",
                  Kind::OutOfRange);
        unchanged("add to text", "abc", Op::Add, "1", Kind::NotNumber);
    }
    void modifiesCells()
    {
        QFETCH(QByteArray, cell);
        QFETCH(Op, operation);
        QFETCH(QByteArray, valueText);
        QFETCH(Kind, kind);
        QFETCH(QByteArray, newText);

        const CellModification modification = Modify(View(cell), operation, View(valueText));
        QCOMPARE(modification.kind, kind);
        QCOMPARE(QByteArray::fromStdString(modification.newText), newText);
    }

    // Only the text carries over between operations. 1.50 * 2 is written "3", which then counts as
    // an integer cell, so 3 / 2 = 1.5 rounds to 2; a text of "3.0" would have kept the fraction.
    void writtenResultIsAnIntegerCellNextTime()
    {
        const CellModification first = Modify("1.50", Op::Multiply, "2");
        QCOMPARE(first.newText, std::string("3"));
        const CellModification second = Modify(first.newText, Op::Divide, "2");
        QCOMPARE(second.newText, std::string("2"));
    }

    // A caller that left another rounding mode (or, on x87, double precision)
    // in force must still get extended results rounded to nearest, and get its
    // own settings back.
    void ignoresTheCallersFloatingPointSettings()
    {
        const int callerRounding = std::fegetround();
        std::fesetround(FE_DOWNWARD);
#if __has_include(<fpu_control.h>)
        // Read after the rounding mode was changed, so this copy already holds downward rounding.
        // Writing it back restores only the precision; the rounding mode needs its own fesetround.
        fpu_control_t callerControl;
        _FPU_GETCW(callerControl);
        // _FPU_EXTENDED has both bits of the precision field set, so masking with it clears the
        // field before the double setting goes in.
        fpu_control_t doublePrecision = (callerControl & ~_FPU_EXTENDED) | _FPU_DOUBLE;
        _FPU_SETCW(doublePrecision);
#endif
        // Results are only stored here, because a failing QCOMPARE returns at once and would leave
        // the reduced precision in force.
        const CellModification tie = Modify("7", Op::Divide, "2");
        const CellModification product = Modify("2147483647", Op::Multiply, "2147483647");
        const int roundingAfter = std::fegetround();
#if __has_include(<fpu_control.h>)
        fpu_control_t controlAfter;
        _FPU_GETCW(controlAfter);
        _FPU_SETCW(callerControl);
        QCOMPARE(controlAfter, doublePrecision);
#endif
        std::fesetround(callerRounding);

        QCOMPARE(roundingAfter, FE_DOWNWARD);
        // 3.5 rounded downward would give 3, so 4 shows that the caller's mode was not used.
        QCOMPARE(tie.newText, std::string("4"));
        QCOMPARE(product.newText, std::string("4611686014132420609"));
    }
};

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_APPLESS_MAIN(TestModifyArithmetic)
#include "tst_modifyarithmetic.moc"
