/*
 * Runs table-driven checks of how cell text is judged to be a number, converted to an extended
 * long double and tested for being a 32-bit integer, and of how a typed decimal comma is
 * rewritten. A slot ending in _data fills the rows, and the slot named without that ending runs
 * once per row. Rows hold byte arrays because zero bytes and bytes outside ASCII are among the
 * cases. Expected values rely on a long double with a 64-bit significand.
 */
#include "DecimalComma.h"
#include "NumericText.h"

#include <QTest>
#include <cfenv>
#include <cmath>
#include <cstdio>

using namespace NumericText;

namespace {

std::string_view View(const QByteArray& bytes)
{
    // The length is passed explicitly, so a zero byte inside the text stays in the view instead of
    // ending it. The view borrows the array's memory and must not outlive it.
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray Hex(long double value)
{
    char text[64];
    // The %La form shows the exact value in hexadecimal, so a result off by one unit in the last
    // place is visible where rounded decimals could look equal.
    std::snprintf(text, sizeof text, "%La", value);
    return text;
}

} // namespace

class TestNumericText : public QObject {
    Q_OBJECT
private slots:
    void recognisesNumberCells_data()
    {
        // The two answers are stated separately because a number part is cut out even of text that
        // is no number: "-" gives false but still has the part "-".
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<QByteArray>("numberPart");

        QTest::newRow("integer") << QByteArray("42") << true << QByteArray("42");
        QTest::newRow("negative decimal") << QByteArray("-3.25") << true << QByteArray("-3.25");
        QTest::newRow("sign and point first") << QByteArray("+.5") << true << QByteArray("+.5");
        QTest::newRow("trailing point") << QByteArray("7.") << true << QByteArray("7.");
        QTest::newRow("leading zeros") << QByteArray("007") << true << QByteArray("007");
        QTest::newRow("lone point") << QByteArray(".") << true << QByteArray(".");
        QTest::newRow("exponent with sign") << QByteArray("1E+3") << true << QByteArray("1E+3");
        QTest::newRow("small e") << QByteArray("2e-2") << true << QByteArray("2e-2");
        QTest::newRow("e without digits") << QByteArray("1e") << true << QByteArray("1e");
        QTest::newRow("E and sign without digits")
            << QByteArray("1E-") << true << QByteArray("1E-");
        // The number part ends before the first percent sign and loses the blanks left there, so
        // "25 %" and "25%x" both give 25.
        QTest::newRow("percent") << QByteArray("25%") << true << QByteArray("25");
        QTest::newRow("blank before percent") << QByteArray("25 %") << true << QByteArray("25");
        QTest::newRow("text after percent") << QByteArray("25%x") << true << QByteArray("25");
        QTest::newRow("two percents") << QByteArray("25%%") << true << QByteArray("25");
        QTest::newRow("year") << QByteArray("2004") << true << QByteArray("2004");
        QTest::newRow("blanks around") << QByteArray(" 7 ") << true << QByteArray("7");
        QTest::newRow("control bytes around")
            << QByteArray("\t\r\x01 7\n\x1f") << true << QByteArray("7");
        QTest::newRow("byte 0 around") << QByteArray("\0 7 \0", 5) << true << QByteArray("7");
        // This zero byte lies inside the text, so trimming does not reach it: the part keeps all
        // four bytes, yet the text counts as a number.
        QTest::newRow("byte 0 ends the text")
            << QByteArray("12\0x", 4) << true << QByteArray("12\0x", 4);
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
        QTest::newRow("only percent") << QByteArray("%") << false << QByteArray();
        QTest::newRow("percent first") << QByteArray("%5") << false << QByteArray();
        QTest::newRow("blanks only") << QByteArray(" \t ") << false << QByteArray();
        QTest::newRow("minus alone") << QByteArray("-") << false << QByteArray("-");
        QTest::newRow("plus alone") << QByteArray("+") << false << QByteArray("+");
        QTest::newRow("exponent alone") << QByteArray("e5") << false << QByteArray("e5");
        QTest::newRow("word with percent") << QByteArray("x%") << false << QByteArray("x");
        QTest::newRow("comma separator") << QByteArray("1,5") << false << QByteArray("1,5");
        QTest::newRow("thousands blank") << QByteArray("1 000") << false << QByteArray("1 000");
        QTest::newRow("hexadecimal") << QByteArray("0x1F") << false << QByteArray("0x1F");
        QTest::newRow("two points") << QByteArray("1.2.3") << false << QByteArray("1.2.3");
        QTest::newRow("blank after sign") << QByteArray("- 5") << false << QByteArray("- 5");
        QTest::newRow("currency") << QByteArray("$5") << false << QByteArray("$5");
        QTest::newRow("infinity word") << QByteArray("INF") << false << QByteArray("INF");
        QTest::newRow("nan word") << QByteArray("nan") << false << QByteArray("nan");
        QTest::newRow("two signs") << QByteArray("+-5") << false << QByteArray("+-5");
        QTest::newRow("point before sign") << QByteArray(".-5") << false << QByteArray(".-5");
        // An octal escape takes at most three digits, so this is byte 0xA0, the digit 7 and 0xA0
        // again. Unlike blanks and control bytes, 0xA0 is not trimmed.
        QTest::newRow("no-break space kept")
            << QByteArray("\2407\240") << false << QByteArray("\2407\240");
        // The largest extended value is about 1.19e4932, so this text and the next two lie beyond
        // the range and are refused instead of becoming infinity.
        QTest::newRow("leftover exponent digit")
            << QByteArray("1e5000") << false << QByteArray("1e5000");
        QTest::newRow("overflow") << QByteArray("1e4999") << false << QByteArray("1e4999");
        QTest::newRow("negative overflow")
            << QByteArray("-1e4933") << false << QByteArray("-1e4933");
    }
    void recognisesNumberCells()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isNumber);
        QFETCH(QByteArray, numberPart);
        QCOMPARE(IsNumber(View(text)), isNumber);
        QVERIFY(NumberPart(View(text)) == View(numberPart));
    }

    void convertsToTheNearestExtendedValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<long double>("value");

        QTest::newRow("integer") << QByteArray("42") << 42.0L;
        QTest::newRow("negative decimal") << QByteArray("-3.25") << -3.25L;
        QTest::newRow("sign and point first") << QByteArray("+.5") << 0.5L;
        QTest::newRow("trailing point") << QByteArray("7.") << 7.0L;
        QTest::newRow("lone point") << QByteArray(".") << 0.0L;
        QTest::newRow("blanks around") << QByteArray("  -2.5  ") << -2.5L;
        QTest::newRow("e without digits") << QByteArray("1e") << 1.0L;
        QTest::newRow("E and sign without digits") << QByteArray("1E-") << 1.0L;
        QTest::newRow("exponent") << QByteArray("2e-2") << 0.02L;
        QTest::newRow("fraction and exponent") << QByteArray("1.5E+3") << 1500.0L;
        QTest::newRow("one tenth") << QByteArray("0.1") << 0.1L;
        QTest::newRow("one tenth, long form") << QByteArray("0.100000000000000000000000") << 0.1L;
        QTest::newRow("one tenth as 1e-1") << QByteArray("1e-1") << 0.1L;
        QTest::newRow("largest 32-bit") << QByteArray("2147483647") << 2147483647.0L;
        // This is 2^64 - 1, which fills all 64 bits of the significand; a detour through double
        // would round it to 2^64.
        QTest::newRow("64-bit exact integer")
            << QByteArray("18446744073709551615") << 18446744073709551615.0L;
        QTest::newRow("byte 0 ends the text") << QByteArray("12\0xy", 5) << 12.0L;
        // 1 + 2^-64 lies halfway between 1 and the next extended value.
        QTest::newRow("halfway rounds to even")
            << QByteArray("1.0000000000000000000542101086242752217003726400434970855712890625")
            << 1.0L;
        // Only the final digit 1 lifts this text above the halfway point, so a conversion that
        // drops late digits would give 1.
        QTest::newRow("just above halfway rounds up")
            << QByteArray("1.00000000000000000005421010862427522170037264004349708557128906251")
            << 1.0L + 0x1p-63L;
        QTest::newRow("exponent leading zeros") << QByteArray("1e0000000000499") << 1e499L;
        // A value too small for the type becomes 0 and still counts as a number, unlike one too
        // large.
        QTest::newRow("exponent 4999 read fully") << QByteArray("1e-4999") << 0.0L;
        QTest::newRow("largest extended")
            << QByteArray("1.18973149535723176502e4932") << 0xFFFFFFFFFFFFFFFFp16320L;
        // Half of this smallest denormal is about 1.82e-4951, so the 1.8e-4951 of the next row
        // falls just short of it and rounds to 0.
        QTest::newRow("smallest denormal") << QByteArray("3.6452e-4951") << 0x1p-16445L;
        QTest::newRow("below half the smallest denormal") << QByteArray("1.8e-4951") << 0.0L;
        // The digit 1 stands at decimal place 4001, so the text means 10^-4001 times 10^4001.
        // Handling the two factors apart must not lose the value on the way to 1.
        QTest::newRow("many leading zeros")
            << QByteArray("0." + QByteArray(4000, '0') + "1e4001") << 1.0L;
    }
    void convertsToTheNearestExtendedValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(long double, value);
        const std::optional<long double> number = ToNumber(View(text));
        QVERIFY(number.has_value());
        QVERIFY2(*number == value, Hex(*number).constData());
    }

    void productOfLargeIntegersIsExact()
    {
        // The square of 2^31 - 1 is odd and needs 62 bits, more than the 53 of a double, so it is
        // exact only if extended precision is kept throughout.
        const long double factor = ToNumber("2147483647").value();
        const long double product = factor * factor;
        QVERIFY(product == 4611686014132420609.0L);
        QCOMPARE(static_cast<long long>(product), 4611686014132420609LL);
    }

    void negativeZeroKeepsItsSign()
    {
        const std::optional<long double> zero = ToNumber("-0.0");
        QVERIFY(zero.has_value());
        QVERIFY(*zero == 0);
        // Negative zero compares equal to zero, so only the sign bit can show the difference.
        QVERIFY(std::signbit(*zero));
    }

    void convertsInAnyCallerRoundingMode()
    {
        // 0.2 needs rounding up to reach the nearest extended value.
        const int callerRounding = std::fegetround();
        std::fesetround(FE_DOWNWARD);
        const std::optional<long double> number = ToNumber("0.2");
        const int roundingAfter = std::fegetround();
        // The caller's mode is put back before any check, because a failing check returns from the
        // slot at once and would leave downward rounding in force for later tests.
        std::fesetround(callerRounding);
        QVERIFY(number == 0.2L);
        QCOMPARE(roundingAfter, FE_DOWNWARD);
    }

    void recognisesIntegerTexts_data()
    {
        // The limit is on the value, from -2147483648 to 2147483647, not on the digit count:
        // sixteen digits with leading zeros pass, while 2147483648 fails.
        QTest::addColumn<QByteArray>("numberPart");
        QTest::addColumn<bool>("isInteger");

        QTest::newRow("plain") << QByteArray("12") << true;
        QTest::newRow("leading zeros") << QByteArray("007") << true;
        QTest::newRow("plus sign") << QByteArray("+5") << true;
        QTest::newRow("minus sign") << QByteArray("-3") << true;
        QTest::newRow("zero") << QByteArray("0") << true;
        QTest::newRow("largest 32-bit") << QByteArray("2147483647") << true;
        QTest::newRow("smallest 32-bit") << QByteArray("-2147483648") << true;
        QTest::newRow("zeros before largest") << QByteArray("0000002147483647") << true;
        QTest::newRow("just above 32-bit") << QByteArray("2147483648") << false;
        QTest::newRow("just below 32-bit") << QByteArray("-2147483649") << false;
        // Kept in 32 bits this value would wrap to 0, and the next row does not fit 64 bits
        // either, so a wrapped result must not pass for a small integer.
        QTest::newRow("2^32") << QByteArray("4294967296") << false;
        QTest::newRow("far beyond 64-bit") << QByteArray("99999999999999999999999999") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("sign only") << QByteArray("-") << false;
        QTest::newRow("two signs") << QByteArray("+-1") << false;
        QTest::newRow("decimal") << QByteArray("1.0") << false;
        QTest::newRow("trailing point") << QByteArray("7.") << false;
        QTest::newRow("exponent") << QByteArray("1e2") << false;
        QTest::newRow("inner blank") << QByteArray("1 2") << false;
        QTest::newRow("blank after sign") << QByteArray("- 1") << false;
        // The number check lets a zero byte end the text; the integer check refuses it.
        QTest::newRow("byte 0 inside") << QByteArray("5\0", 2) << false;
    }
    void recognisesIntegerTexts()
    {
        QFETCH(QByteArray, numberPart);
        QFETCH(bool, isInteger);
        QCOMPARE(IsIntegerText(View(numberPart)), isInteger);
    }

    // A typed value's decimal comma; cells never pass through this.
    void readsATypedDecimalComma_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("read");
        // A comma becomes a point only when it is the sole separator. With a point or a second
        // comma present, the text comes back as typed.
        QTest::newRow("comma") << QByteArray("1,5") << QByteArray("1.5");
        QTest::newRow("comma and percent") << QByteArray("-12,5%") << QByteArray("-12.5%");
        QTest::newRow("leading comma") << QByteArray(",5") << QByteArray(".5");
        QTest::newRow("point") << QByteArray("1.5") << QByteArray("1.5");
        QTest::newRow("comma and point") << QByteArray("1,000.5") << QByteArray("1,000.5");
        QTest::newRow("two commas") << QByteArray("1,000,000") << QByteArray("1,000,000");
        QTest::newRow("no separator") << QByteArray("15") << QByteArray("15");
    }
    void readsATypedDecimalComma()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, read);
        QCOMPARE(QByteArray::fromStdString(WithDecimalPoint(View(typed))), read);
    }
};

// These checks need no application object, so none is created. The class is defined in a source
// file, so its moc output has to be included after it.
QTEST_APPLESS_MAIN(TestNumericText)
#include "tst_numerictext.moc"
