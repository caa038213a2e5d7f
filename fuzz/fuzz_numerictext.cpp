#include "FuzzCheck.h"
#include "GeneralNumberFormat.h"
#include "ModifyArithmetic.h"
#include "NumericText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The input is a cell text; when it holds a tab, the text before the first tab
// is also a cell and the text after it the value of the Modify dialog (a cell
// never holds a tab: tabs separate the fields of a line).

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view ReferenceNumberPart(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && text[end] != '%')
        ++end;
    std::size_t begin = 0;
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// A decimal digits × 10^exponent with neither leading nor trailing zeros in
// its digits; no digits for zero.
struct Decimal {
    std::string digits;
    long long exponent = 0;

    long long LeadingPower() const { return exponent + static_cast<long long>(digits.size()) - 1; }
};

Decimal Normalized(std::string digits, long long exponent)
{
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return {};
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits.erase(last + 1);
    digits.erase(0, digits.find_first_not_of('0'));
    return {digits, exponent};
}

std::strong_ordering Compare(const Decimal& left, const Decimal& right)
{
    if (left.digits.empty() || right.digits.empty())
        return !left.digits.empty() <=> !right.digits.empty();
    if (left.LeadingPower() != right.LeadingPower())
        return left.LeadingPower() <=> right.LeadingPower();
    return left.digits.compare(right.digits) <=> 0;
}

// A non-negative integer in base 10^9 limbs, least significant first: a
// reckoning apart from the binary one of the code under test.
class BillionLimbs {
public:
    explicit BillionLimbs(std::uint64_t value)
    {
        for (; value != 0; value /= Base)
            limbs.push_back(static_cast<std::uint32_t>(value % Base));
    }

    void Multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs.push_back(static_cast<std::uint32_t>(carry % Base));
    }

    // Steps of base^k below 2^32 keep a limb times the factor within 64 bits.
    void MultiplyByPower(std::uint32_t base, unsigned exponent)
    {
        while (exponent > 0) {
            std::uint32_t factor = 1;
            for (; exponent > 0 && factor <= UINT32_MAX / base; --exponent)
                factor *= base;
            Multiply(factor);
        }
    }

    void Add(const BillionLimbs& other)
    {
        limbs.resize(std::max(limbs.size(), other.limbs.size()) + 1, 0);
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const std::uint32_t sum =
                limbs[i] + carry + (i < other.limbs.size() ? other.limbs[i] : 0);
            limbs[i] = sum % Base;
            carry = sum / Base;
        }
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
    }

    std::string Digits() const
    {
        std::string digits;
        for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            digits += std::string(9 - part.size(), '0') + part;
        }
        return digits;
    }

private:
    static constexpr std::uint32_t Base = 1'000'000'000;
    std::vector<std::uint32_t> limbs;
};

// A long double that is zero or positive, as significand × 2^exponent with
// the exponent of its binade's step; infinity as 2^16384.
struct Extended {
    std::uint64_t significand = 0;
    int exponent = 0;
};

constexpr int LowestStepExponent = LDBL_MIN_EXP - LDBL_MANT_DIG;

Extended ExtendedOf(long double value)
{
    if (std::isinf(value))
        return {std::uint64_t{1} << 63, LDBL_MAX_EXP - LDBL_MANT_DIG + 1};
    if (value == 0)
        return {0, LowestStepExponent};
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent);
    const int step = std::max(exponent - LDBL_MANT_DIG, LowestStepExponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, exponent - step)), step};
}

// The point quarters/4 of the way from the extended value low to high.
Decimal PointBetween(long double low, long double high, unsigned quarters)
{
    const Extended lowParts = ExtendedOf(low);
    const Extended highParts = ExtendedOf(high);
    const int step = std::min(lowParts.exponent, highParts.exponent);
    BillionLimbs sum(lowParts.significand);
    sum.Multiply((4 - quarters) << (lowParts.exponent - step));
    BillionLimbs highPart(highParts.significand);
    highPart.Multiply(quarters << (highParts.exponent - step));
    sum.Add(highPart);
    const int twos = step - 2;
    if (twos < 0) {
        sum.MultiplyByPower(5, static_cast<unsigned>(-twos));
        return Normalized(sum.Digits(), twos);
    }
    sum.MultiplyByPower(2, static_cast<unsigned>(twos));
    return Normalized(sum.Digits(), 0);
}

bool HasEvenSignificand(long double value)
{
    return ExtendedOf(value).significand % 2 == 0;
}

std::string ScientificText(bool negative, const Decimal& decimal)
{
    std::string text = negative ? "-" : "";
    text += decimal.digits.front();
    text += '.' + decimal.digits.substr(1);
    return text + 'e' + std::to_string(decimal.LeadingPower());
}

// The decimal moved up or down by one unit of the place below both its last
// digit and the units: less than half a step between extended values, which
// is at least 1 where a midpoint has no fraction.
Decimal Nudged(const Decimal& decimal, int direction)
{
    std::string digits = decimal.digits + std::string(std::max(decimal.exponent, 0LL), '0');
    const long long exponent = std::min(decimal.exponent, 0LL) - 1;
    if (direction > 0)
        return {digits + '1', exponent};
    std::size_t last = digits.size() - 1;
    for (; digits[last] == '0'; --last)
        digits[last] = '9';
    --digits[last];
    return Normalized(digits + '9', exponent);
}

struct ReferenceVerdict {
    bool isNumberText = false;
    bool negative = false;
    Decimal value;
};

// Number text read by the rule, byte by byte: blanks, sign, digits, point and
// digits, exponent (digits read while it is below 500), blanks, the end; a
// byte 0 is the end.
ReferenceVerdict ReadNumberText(std::string_view text)
{
    const std::string_view part = text.substr(0, text.find('\0'));
    std::size_t i = 0;
    const auto at = [&](std::size_t position) {
        return position < part.size() ? part[position] : '\0';
    };
    ReferenceVerdict verdict;
    while (at(i) == ' ')
        ++i;
    if (at(i) == '+' || at(i) == '-')
        verdict.negative = part[i++] == '-';
    bool mantissaRead = false;
    std::string digits;
    long long exponent = 0;
    while (IsDigit(at(i))) {
        digits.push_back(part[i++]);
        mantissaRead = true;
    }
    if (at(i) == '.') {
        ++i;
        mantissaRead = true;
        while (IsDigit(at(i))) {
            digits.push_back(part[i++]);
            --exponent;
        }
    }
    if (!mantissaRead)
        return verdict;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        bool exponentNegative = false;
        if (at(i) == '+' || at(i) == '-')
            exponentNegative = part[i++] == '-';
        int written = 0;
        while (written < 500 && IsDigit(at(i)))
            written = written * 10 + (part[i++] - '0');
        exponent += exponentNegative ? -written : written;
    }
    while (at(i) == ' ')
        ++i;
    verdict.isNumberText = i == part.size();
    verdict.value = Normalized(digits, exponent);
    return verdict;
}

// The value is correctly rounded when the decimal lies between the midpoints
// to its neighbours, and on a midpoint only when its significand is even.
bool IsNearest(const Decimal& decimal, long double magnitude)
{
    const long double next = std::nextafter(magnitude, HUGE_VALL);
    const std::strong_ordering toUpper = Compare(decimal, PointBetween(magnitude, next, 2));
    if (toUpper > 0 || (toUpper == 0 && !HasEvenSignificand(magnitude)))
        return false;
    if (magnitude == 0)
        return true;
    const long double previous = std::nextafter(magnitude, 0.0L);
    const std::strong_ordering toLower = Compare(decimal, PointBetween(previous, magnitude, 2));
    return toLower > 0 || (toLower == 0 && HasEvenSignificand(magnitude));
}

// Half a step beyond the largest value, where overflow begins.
const Decimal& OverflowThreshold()
{
    static const Decimal threshold = PointBetween(LDBL_MAX, HUGE_VALL, 2);
    return threshold;
}

// ToNumber accepts number text only, and rounds its decimal to nearest,
// checked with exact decimal arithmetic.
void CheckConversion(std::string_view text)
{
    const ReferenceVerdict verdict = ReadNumberText(text);
    const std::optional<long double> number = NumericText::ToNumber(text);
    if (!verdict.isNumberText) {
        FUZZ_CHECK(!number);
        return;
    }
    if (!number) {
        FUZZ_CHECK(Compare(verdict.value, OverflowThreshold()) >= 0);
        return;
    }
    FUZZ_CHECK(std::isfinite(*number));
    FUZZ_CHECK(std::signbit(*number) == verdict.negative);
    // Zero, and decimals far below half the smallest denormal, need no arithmetic.
    if (verdict.value.digits.empty() || verdict.value.LeadingPower() < -4960) {
        FUZZ_CHECK(*number == 0);
        return;
    }
    FUZZ_CHECK(IsNearest(verdict.value, std::fabs(*number)));
}

// The points a quarter, a half and three quarters of the way to the next
// value up, and just either side of the half, written out in full and read:
// each must round by the rule for ties, whatever range the value lies in.
void CheckTiesAbove(long double value)
{
    const bool negative = std::signbit(value);
    const long double low = std::fabs(value);
    const long double high = std::nextafter(low, HUGE_VALL);
    const auto expectRead = [negative](const std::string& text, long double magnitude) {
        const std::optional<long double> read = NumericText::ToNumber(text);
        if (std::isinf(magnitude)) {
            FUZZ_CHECK(!read);
            return;
        }
        FUZZ_CHECK(read && *read == (negative ? -magnitude : magnitude));
        FUZZ_CHECK(std::signbit(*read) == negative);
    };
    expectRead(ScientificText(negative, PointBetween(low, high, 1)), low);
    expectRead(ScientificText(negative, PointBetween(low, high, 3)), high);
    const Decimal half = PointBetween(low, high, 2);
    expectRead(ScientificText(negative, half), HasEvenSignificand(low) ? low : high);
    expectRead(ScientificText(negative, Nudged(half, 1)), high);
    expectRead(ScientificText(negative, Nudged(half, -1)), low);
}

// An optional sign and digits whose value lies in the signed 32-bit range,
// compared as digit strings.
bool ReferenceIsIntegerText(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
    }
    while (text.size() > 1 && text[0] == '0')
        text.remove_prefix(1);
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    return text.size() < limit.size() || (text.size() == limit.size() && text <= limit);
}

void CheckNumericText(std::string_view text)
{
    FUZZ_CHECK(NumericText::IsPercent(text) == (text.find('%') != std::string_view::npos));

    const std::string_view part = NumericText::NumberPart(text);
    FUZZ_CHECK(part == ReferenceNumberPart(text));
    FUZZ_CHECK(part.empty() || (!IsBlankOrControl(part.front()) && !IsBlankOrControl(part.back())));
    FUZZ_CHECK(part.empty() || (part.data() >= text.data() &&
                                part.data() + part.size() <= text.data() + text.size()));

    for (const std::string_view numberText : {text, part})
        CheckConversion(numberText);
    const std::optional<long double> partNumber = NumericText::ToNumber(part);
    FUZZ_CHECK(NumericText::IsNumber(text) == partNumber.has_value());
    if (partNumber && *partNumber != 0)
        CheckTiesAbove(*partNumber);

    for (const std::string_view integerText : {text, part}) {
        const bool isInteger = NumericText::IsIntegerText(integerText);
        FUZZ_CHECK(isInteger == ReferenceIsIntegerText(integerText));
        if (isInteger) {
            const std::optional<long double> value = NumericText::ToNumber(integerText);
            FUZZ_CHECK(value && *value == std::trunc(*value) && std::fabs(*value) <= 2147483648.0L);
        }
    }
}

// The digits of an integer cell's new text: an optional '-' and digits without
// leading zeros, never "-0".
std::optional<long long> ReadWrittenInteger(std::string_view text)
{
    const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || digits.size() < text.size())))
        return std::nullopt;
    long long value = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

void CheckModify(std::string_view cellText, std::string_view valueText,
                 ModifyOperationType operation)
{
    const std::optional<long double> valueNumber =
        NumericText::ToNumber(NumericText::NumberPart(valueText));
    const std::optional<long double> value = ReadModifyValue(valueText, operation);
    FUZZ_CHECK(value.has_value() ==
               (valueNumber && !(operation == ModifyOperationType::Divide && *valueNumber == 0)));
    if (!value)
        return;
    FUZZ_CHECK(std::isfinite(*value));

    const CellModification modification = ModifyCellText(cellText, operation, *value);
    const std::string_view numberPart = NumericText::NumberPart(cellText);
    const std::optional<long double> cellNumber = NumericText::ToNumber(numberPart);
    if (!cellNumber) {
        FUZZ_CHECK(modification.kind == CellModification::Kind::NotNumber);
        return;
    }
    const long double result = [&] {
        switch (operation) {
        case ModifyOperationType::Multiply:
            return *cellNumber * *value;
        case ModifyOperationType::Divide:
            return *cellNumber / *value;
        case ModifyOperationType::Add:
            return *cellNumber + *value;
        case ModifyOperationType::Subtract:
            return *cellNumber - *value;
        case ModifyOperationType::Set:
            break;
        }
        return *value;
    }();
    const bool integerCell = NumericText::IsIntegerText(numberPart);
    const long double int64Bound = 9223372036854775808.0L;
    if (!std::isfinite(result) || (integerCell && (std::nearbyint(result) < -int64Bound ||
                                                   std::nearbyint(result) >= int64Bound))) {
        FUZZ_CHECK(modification.kind == CellModification::Kind::OutOfRange);
        return;
    }
    FUZZ_CHECK(modification.kind == CellModification::Kind::Changed);

    std::string_view newNumberText = modification.newText;
    if (NumericText::IsPercent(cellText)) {
        FUZZ_CHECK(!newNumberText.empty() && newNumberText.back() == '%');
        newNumberText.remove_suffix(1);
    }
    FUZZ_CHECK(newNumberText.find('%') == std::string_view::npos);
    if (!integerCell) {
        FUZZ_CHECK(newNumberText == FormatGeneral(result));
        return;
    }
    // Rounded to nearest, a tie going to the even neighbour.
    const std::optional<long long> written = ReadWrittenInteger(newNumberText);
    FUZZ_CHECK(written);
    const long double distance = std::fabs(static_cast<long double>(*written) - result);
    FUZZ_CHECK(distance < 0.5L || (distance == 0.5L && *written % 2 == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckNumericText(text);

    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return 0;
    const std::string_view cellText = text.substr(0, tab);
    const std::string_view valueText = text.substr(tab + 1);
    for (const ModifyOperationType operation :
         {ModifyOperationType::Multiply, ModifyOperationType::Divide, ModifyOperationType::Set,
          ModifyOperationType::Add, ModifyOperationType::Subtract})
        CheckModify(cellText, valueText, operation);
    return 0;
}
