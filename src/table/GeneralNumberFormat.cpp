/*
 * Turns a finite long double into text in stages: the magnitude is rounded to 18 digits, those are
 * rounded again to 15, and the exponent then picks the notation. The sign is set aside at the
 * start and put back at the end.
 */
#include "GeneralNumberFormat.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

constexpr int FirstRoundingDigits = 18;
constexpr int SignificantDigits = 15;
constexpr int LowestFixedExponent = -3;
constexpr int HighestFixedExponent = 15;

// The significant digits of a number and its exponent e such that the
// number is 0.d1d2d3... x 10^e.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The 18 digits come from std::to_chars, which is exact and, unlike printf,
// does not depend on the locale.
DecimalDigits RoundToFirstDigits(long double magnitude)
{
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                      FirstRoundingDigits - 1);
    const std::string_view text(buffer, written.ptr);
    const std::size_t exponentMark = text.find('e');

    DecimalDigits result;
    for (const char c : text.substr(0, exponentMark)) {
        if (c != '.')
            result.digits.push_back(c);
    }
    std::string_view exponentText = text.substr(exponentMark + 1);
    // std::from_chars takes a minus sign but no plus sign, so the plus of "e+03" has to go first.
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int scientificExponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    scientificExponent);
    // The text has one digit before the point while DecimalDigits has none: 1500 comes as 1.5e+03
    // and gets exponent 4.
    result.exponent = scientificExponent + 1;
    return result;
}

// Rounds half up at the 16th digit, as the number format does, then drops
// trailing zeros; a carry through all nines becomes "1" one power higher.
DecimalDigits CutToSignificantDigits(DecimalDigits number)
{
    const bool roundUp = number.digits[SignificantDigits] >= '5';
    number.digits.resize(SignificantDigits);
    if (roundUp) {
        std::size_t i = number.digits.size();
        while (i > 0 && number.digits[i - 1] == '9')
            number.digits[--i] = '0';
        if (i == 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        }
        else {
            ++number.digits[i - 1];
        }
    }
    // The first digit is never zero here, since smaller magnitudes have returned "0" already, so
    // at least one digit remains.
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    return number;
}

std::string FixedNotation(const DecimalDigits& number)
{
    const std::string& digits = number.digits;
    // Digits "5" with exponent -3 give 0.0005.
    if (number.exponent <= 0)
        return "0." + std::string(static_cast<std::size_t>(-number.exponent), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(number.exponent);
    // Digits "15" with exponent 4 give 1500; with exponent 1 they give 1.5 below.
    if (digits.size() <= integerDigits)
        return digits + std::string(integerDigits - digits.size(), '0');
    return digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
}

std::string ScientificNotation(const DecimalDigits& number)
{
    std::string text(1, number.digits.front());
    if (number.digits.size() > 1)
        text += '.' + number.digits.substr(1);
    return text + 'E' + std::to_string(number.exponent - 1);
}

} // namespace

std::string FormatGeneral(long double value)
{
    assert(std::isfinite(value));
    const long double magnitude = std::fabs(value);
    // Returning before the sign is looked at keeps a minus off zero.
    if (magnitude < LDBL_MIN)
        return "0";

    const DecimalDigits number = CutToSignificantDigits(RoundToFirstDigits(magnitude));
    // The exponent is tested after rounding because a carry can raise it: 999999999999999.9
    // becomes digit "1" with exponent 16 and is written as 1E15.
    const bool fixed =
        number.exponent >= LowestFixedExponent && number.exponent <= HighestFixedExponent;
    const std::string text = fixed ? FixedNotation(number) : ScientificNotation(number);
    return std::signbit(value) ? '-' + text : text;
}
