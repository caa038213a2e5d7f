#include "NumericText.h"

#include "BigUnsigned.h"
#include "ExtendedArithmeticScope.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace NumericText {

namespace {

constexpr long long ExponentReadLimit = 500;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal value of accepted number text: digits x 10^exponent.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

class NumberTextScanner {
public:
    explicit NumberTextScanner(std::string_view text) : text(text) {}

    std::optional<DecimalNumber> Scan()
    {
        DecimalNumber number;
        SkipBlanks();
        if (Peek() == '+' || Peek() == '-')
            number.negative = Take() == '-';
        const std::size_t integerDigits = TakeDigitsInto(number.digits);
        bool hasPoint = false;
        std::size_t fractionDigits = 0;
        if (Peek() == '.') {
            Take();
            hasPoint = true;
            fractionDigits = TakeDigitsInto(number.digits);
        }
        if (integerDigits == 0 && !hasPoint)
            return std::nullopt;
        number.exponent = ScanExponent() - static_cast<long long>(fractionDigits);
        SkipBlanks();
        if (position != text.size())
            return std::nullopt;
        return number;
    }

private:
    char Peek() const { return position < text.size() ? text[position] : '\0'; }
    char Take() { return text[position++]; }

    void SkipBlanks()
    {
        while (Peek() == ' ')
            Take();
    }

    std::size_t TakeDigitsInto(std::string& digits)
    {
        const std::size_t start = position;
        while (IsDigit(Peek()))
            digits.push_back(Take());
        return position - start;
    }

    long long ScanExponent()
    {
        if (Peek() != 'E' && Peek() != 'e')
            return 0;
        Take();
        bool negative = false;
        if (Peek() == '+' || Peek() == '-')
            negative = Take() == '-';
        long long value = 0;
        while (value < ExponentReadLimit && IsDigit(Peek()))
            value = value * 10 + (Take() - '0');
        return negative ? -value : value;
    }

    std::string_view text;
    std::size_t position = 0;
};

// value × 2^twos
struct ScaledInteger {
    BigUnsigned value;
    int twos = 0;
};

std::strong_ordering Compare(const ScaledInteger& left, const ScaledInteger& right)
{
    if (left.twos >= right.twos)
        return BigUnsigned::CompareShifted(
            left.value, static_cast<unsigned>(left.twos - right.twos), right.value);
    return 0 <=> BigUnsigned::CompareShifted(
                     right.value, static_cast<unsigned>(right.twos - left.twos), left.value);
}

// A finite extended value that is zero or positive, as significand × 2^exponent
// with the exponent of the steps between values of its binade; those steps
// never get smaller than the denormals' one.
struct ExtendedParts {
    static constexpr int LowestExponent =
        std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits;

    explicit ExtendedParts(long double value)
    {
        if (value == 0)
            return;
        exponent = std::max(std::ilogb(value) - (std::numeric_limits<long double>::digits - 1),
                            LowestExponent);
        significand = static_cast<std::uint64_t>(std::ldexp(value, -exponent));
    }

    // Halfway to the next value up, which is one step further in every binade.
    ScaledInteger UpperMidpoint() const
    {
        ScaledInteger midpoint{BigUnsigned(significand), exponent - 1};
        midpoint.value.MultiplyAdd(2, 1);
        return midpoint;
    }

    bool IsOdd() const { return significand % 2 != 0; }

    std::uint64_t significand = 0;
    int exponent = LowestExponent;
};

// Compares a positive decimal digits × 10^exponent with binary fractions,
// with 10^exponent taken as 5^exponent × 2^exponent and the power of five
// put on whichever side keeps it an integer factor. The exact comparer uses
// every digit and the exact power. The quick one uses the leading digits and
// a power of five a little too small, so it knows the decimal to within a
// factor 1 + 2^-96 and answers unordered when that leaves the outcome open:
// only for a value that close to the decimal, which the exact one decides.
class DecimalComparer {
public:
    static DecimalComparer Exact(std::string_view digits, int exponent)
    {
        const BigUnsigned decimalDigits = BigUnsigned::FromDecimalDigits(digits);
        BigUnsigned power(1);
        power.MultiplyByPowerOfFive(static_cast<unsigned>(std::abs(exponent)));
        return DecimalComparer(decimalDigits, decimalDigits, exponent, {power, 0}, true);
    }

    // The decimal's leading power lies within the extended range.
    static DecimalComparer Quick(std::string_view digits, long long exponent)
    {
        // 38 leading digits pin the decimal down to one part in 10^37, far
        // finer than the steps between extended values. Its exponent is then
        // at least -4,988, and 5 limbs keep the power of five within a factor
        // (1 - 2^-128)^384 > 1 - 2^-119 of the truth.
        constexpr std::size_t QuickDigits = 38;
        constexpr std::size_t QuickLimbs = 5;
        const std::string_view leading = digits.substr(0, QuickDigits);
        const BigUnsigned lowDigits = BigUnsigned::FromDecimalDigits(leading);
        BigUnsigned highDigits = lowDigits;
        if (digits.size() > leading.size())
            highDigits.MultiplyAdd(1, 1);
        const int leadingExponent =
            static_cast<int>(exponent + static_cast<long long>(digits.size() - leading.size()));
        ScaledInteger power{BigUnsigned(1)};
        power.twos = static_cast<int>(power.value.MultiplyByPowerOfFive(
            static_cast<unsigned>(std::abs(leadingExponent)), QuickLimbs));
        return DecimalComparer(lowDigits, highDigits, leadingExponent, power, false);
    }

    std::partial_ordering CompareWith(const ScaledInteger& other) const
    {
        if (decimalExponent >= 0)
            return CompareWithRange(other, other);
        const ScaledInteger otherLow{other.value * powerLow.value, other.twos + powerLow.twos};
        if (exact)
            return CompareWithRange(otherLow, otherLow);
        return CompareWithRange(otherLow,
                                {other.value * powerHigh.value, other.twos + powerHigh.twos});
    }

private:
    // The digits lie between lowDigits and highDigits, 5^|exponent| between
    // power and power × (1 + 2^-96), or is power when exact.
    DecimalComparer(const BigUnsigned& lowDigits, const BigUnsigned& highDigits, int exponent,
                    const ScaledInteger& power, bool exact)
        : decimalExponent(exponent), powerLow(power), powerHigh(power), exact(exact)
    {
        if (!exact) {
            constexpr int ToleranceBits = 96;
            BigUnsigned tolerance(1);
            tolerance.ShiftLeft(ToleranceBits);
            tolerance.MultiplyAdd(1, 1);
            powerHigh = {power.value * tolerance, power.twos - ToleranceBits};
        }
        if (exponent >= 0) {
            decimalLow = {lowDigits * powerLow.value, exponent + powerLow.twos};
            decimalHigh =
                exact ? decimalLow
                      : ScaledInteger{highDigits * powerHigh.value, exponent + powerHigh.twos};
        }
        else {
            decimalLow = {lowDigits, exponent};
            decimalHigh = {highDigits, exponent};
        }
    }

    // Less or greater when the decimal's range lies wholly below or above the
    // other one; unordered when they overlap, unless both are exact.
    std::partial_ordering CompareWithRange(const ScaledInteger& otherLow,
                                           const ScaledInteger& otherHigh) const
    {
        const std::strong_ordering lowOrder = Compare(decimalLow, otherHigh);
        if (exact || lowOrder > 0)
            return lowOrder;
        if (Compare(decimalHigh, otherLow) < 0)
            return std::partial_ordering::less;
        return std::partial_ordering::unordered;
    }

    int decimalExponent;
    // The decimal with its power of five when the exponent is not negative,
    // the power of five for the other side when it is.
    ScaledInteger decimalLow;
    ScaledInteger decimalHigh;
    ScaledInteger powerLow;
    ScaledInteger powerHigh;
    bool exact;
};

// Zero, the positive finite extended values and infinity in order, as
// consecutive indices: significand + (exponent - LowestExponent) x 2^63 of
// their ExtendedParts.
using ValueIndex = unsigned __int128;
constexpr ValueIndex BinadeSteps = ValueIndex{1} << 63;

ValueIndex IndexOf(long double finite)
{
    const ExtendedParts parts(finite);
    return parts.significand +
           static_cast<ValueIndex>(parts.exponent - ExtendedParts::LowestExponent) * BinadeSteps;
}

long double ValueAt(ValueIndex index)
{
    const ValueIndex binade = index < 2 * BinadeSteps ? 0 : (index - BinadeSteps) / BinadeSteps;
    const auto significand = static_cast<std::uint64_t>(index - binade * BinadeSteps);
    return std::ldexp(static_cast<long double>(significand),
                      ExtendedParts::LowestExponent + static_cast<int>(binade));
}

// The extended value nearest to the decimal, ties to even: the lowest value
// whose upper midpoint is above the decimal, or at it with an even
// significand; infinity beyond the largest value; nullopt when the comparer
// cannot tell. The search goes out from the candidate in doubling strides and
// then halves the gap, so that a candidate far off (some C runtimes' strtold
// misses denormals by whole binades) costs a few more comparisons, not a walk
// through every value in between. A good candidate takes two.
std::optional<long double> Nearest(const DecimalComparer& decimal, long double candidate)
{
    const ValueIndex infinity = IndexOf(std::numeric_limits<long double>::max()) + 1;
    const auto isNearestOrAbove = [&decimal, infinity](ValueIndex index) -> std::optional<bool> {
        if (index == infinity)
            return true;
        const ExtendedParts parts(ValueAt(index));
        const std::partial_ordering order = decimal.CompareWith(parts.UpperMidpoint());
        if (order == std::partial_ordering::unordered)
            return std::nullopt;
        return order < 0 || (order == 0 && !parts.IsOdd());
    };

    ValueIndex below = 0;                  // not the nearest, unless above is 0
    ValueIndex above = IndexOf(candidate); // the nearest or above it
    const std::optional<bool> startsAbove = isNearestOrAbove(above);
    if (!startsAbove)
        return std::nullopt;
    if (*startsAbove) {
        for (ValueIndex stride = 1; above != 0; stride *= 2) {
            const ValueIndex next = above > stride ? above - stride : 0;
            const std::optional<bool> nextAbove = isNearestOrAbove(next);
            if (!nextAbove)
                return std::nullopt;
            if (!*nextAbove) {
                below = next;
                break;
            }
            above = next;
        }
        if (above == 0)
            return 0.0L;
    }
    else {
        below = above;
        for (ValueIndex stride = 1;; stride *= 2) {
            const ValueIndex next = infinity - below > stride ? below + stride : infinity;
            const std::optional<bool> nextAbove = isNearestOrAbove(next);
            if (!nextAbove)
                return std::nullopt;
            if (*nextAbove) {
                above = next;
                break;
            }
            below = next;
        }
    }
    while (above - below > 1) {
        const ValueIndex middle = below + (above - below) / 2;
        const std::optional<bool> middleAbove = isNearestOrAbove(middle);
        if (!middleAbove)
            return std::nullopt;
        (*middleAbove ? above : below) = middle;
    }
    return ValueAt(above);
}

// Up to 19 digits make an exact integer, and every power of ten up to 10^27
// (5^27 < 2^64) is exact: one multiplication or division rounds once, so
// correctly. Most cells are such short numbers.
constexpr std::size_t ExactIntegerDigits = 19;
constexpr int ExactPowerOfTenLimit = 27;

constexpr std::array<long double, ExactPowerOfTenLimit + 1> ExactPowersOfTen = [] {
    std::array<long double, ExactPowerOfTenLimit + 1> powers{};
    long double power = 1;
    for (long double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

long double ShortDecimalValue(std::string_view digits, int exponent)
{
    std::uint64_t integer = 0;
    for (const char digit : digits)
        integer = integer * 10 + static_cast<std::uint64_t>(digit - '0');
    const long double value = static_cast<long double>(integer);
    return exponent >= 0 ? value * ExactPowersOfTen[static_cast<std::size_t>(exponent)]
                         : value / ExactPowersOfTen[static_cast<std::size_t>(-exponent)];
}

// 10^-4951 is below half the smallest denormal, 10^4933 above the largest
// extended value: decimals whose leading digit stands further out need no
// arithmetic.
constexpr long long LowestLeadingPower = -4951;
constexpr long long HighestLeadingPower = 4932;

// Every midpoint between neighbouring extended values is an odd multiple of
// 2^k with k >= -16446, whose decimal has at most 11,515 significant digits.
// Those at or above a decimal's leading power have no nonzero digit further
// down than that many places, so the decimal's digits beyond matter only by
// whether they are all zero: one nonzero digit stands in for them.
constexpr std::size_t DecisiveDigits = 11515;

// strtold gives the candidate, truncated, so that the rounding is decided
// here (glibc's rounding to nearest misses some decimals among the denormals
// by a step). It reads the decimal point of the current locale, which the
// application may have changed: the text handed to it is an integer with an
// exponent and no point.
std::optional<long double> PositiveValue(std::string_view digits, long long exponent)
{
    if (digits.size() <= ExactIntegerDigits && exponent >= -ExactPowerOfTenLimit &&
        exponent <= ExactPowerOfTenLimit)
        return ShortDecimalValue(digits, static_cast<int>(exponent));

    std::string decisive(digits.substr(0, DecisiveDigits));
    long long decisiveExponent = exponent;
    if (digits.size() > DecisiveDigits) {
        decisive.push_back('1');
        decisiveExponent += static_cast<long long>(digits.size() - DecisiveDigits - 1);
    }
    const std::string text = decisive + 'e' + std::to_string(decisiveExponent);
    const int rounding = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    const long double truncated = std::strtold(text.c_str(), nullptr);
    std::fesetround(rounding);
    const long double candidate = std::min(truncated, std::numeric_limits<long double>::max());

    std::optional<long double> nearest =
        Nearest(DecimalComparer::Quick(digits, exponent), candidate);
    if (!nearest)
        nearest = Nearest(DecimalComparer::Exact(decisive, static_cast<int>(decisiveExponent)),
                          candidate);
    if (std::isinf(*nearest))
        return std::nullopt;
    return nearest;
}

std::optional<long double> ToExtended(const DecimalNumber& number)
{
    const long double zero = number.negative ? -0.0L : 0.0L;
    std::string_view digits = number.digits;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string_view::npos)
        return zero;
    const std::size_t lastSignificant = digits.find_last_not_of('0');
    const long long exponent =
        number.exponent + static_cast<long long>(digits.size() - 1 - lastSignificant);
    digits = digits.substr(firstSignificant, lastSignificant + 1 - firstSignificant);

    const long long leadingPower = exponent + static_cast<long long>(digits.size()) - 1;
    if (leadingPower < LowestLeadingPower)
        return zero;
    if (leadingPower > HighestLeadingPower)
        return std::nullopt;
    const std::optional<long double> magnitude = PositiveValue(digits, exponent);
    if (magnitude && number.negative)
        return -*magnitude;
    return magnitude;
}

} // namespace

bool IsPercent(std::string_view text)
{
    return text.find('%') != std::string_view::npos;
}

std::string_view NumberPart(std::string_view text)
{
    std::string_view part = text.substr(0, text.find('%'));
    const auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!part.empty() && isBlankOrControl(part.front()))
        part.remove_prefix(1);
    while (!part.empty() && isBlankOrControl(part.back()))
        part.remove_suffix(1);
    return part;
}

std::optional<long double> ToNumber(std::string_view numberPart)
{
    const std::optional<DecimalNumber> number =
        NumberTextScanner(numberPart.substr(0, numberPart.find('\0'))).Scan();
    if (!number)
        return std::nullopt;
    const ExtendedArithmeticScope extended;
    return ToExtended(*number);
}

bool IsNumber(std::string_view text)
{
    return ToNumber(NumberPart(text)).has_value();
}

bool IsIntegerText(std::string_view numberPart)
{
    std::string_view digits = numberPart;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    for (const char c : digits) {
        if (!IsDigit(c))
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return false;
    }
    return true;
}

} // namespace NumericText
