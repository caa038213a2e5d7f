#include "FuzzCheck.h"
#include "GeneralNumberFormat.h"
#include "NumericText.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The input is an 80-bit extended value: the 64-bit significand in the first 8
// bytes, then the sign and the 15-bit exponent, little endian as x87 stores it.

namespace {

constexpr std::size_t ExtendedBytes = 10;
constexpr int SignificantDigits = 15;
constexpr int LowestFixedExponent = -3;
constexpr int HighestFixedExponent = 15;
// Half a unit in the 15th digit of a number whose first digit is 1, plus the
// rounding to 18 digits before it and the rounding of the reading back.
constexpr long double RelativeTolerance = 5.01e-15L;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Arithmetic only ever makes canonical encodings, whose explicit integer bit is
// set exactly when the exponent is not zero; the bit is set that way here so
// that every input is a value the program can meet. Infinities and NaNs are
// skipped: cells never hold them.
std::optional<long double> ExtendedFromBytes(const std::uint8_t* bytes)
{
    unsigned char storage[sizeof(long double)] = {};
    std::memcpy(storage, bytes, ExtendedBytes);
    const unsigned exponent = (storage[8] | (storage[9] << 8)) & 0x7FFFu;
    if (exponent == 0x7FFFu)
        return std::nullopt;
    constexpr unsigned char IntegerBit = 0x80;
    storage[7] = static_cast<unsigned char>(exponent != 0 ? storage[7] | IntegerBit
                                                          : storage[7] & ~IntegerBit);
    long double value = 0;
    std::memcpy(&value, storage, sizeof value);
    return value;
}

// The parts of a written number: sign, digits before and after the point, and
// the exponent after 'E' when there is one.
struct WrittenNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool hasPoint = false;
    bool scientific = false;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

std::string_view TakeDigits(std::string_view& text)
{
    std::size_t length = 0;
    while (length < text.size() && IsDigit(text[length]))
        ++length;
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

// Reads text of the form -?D+(.D+)?(E-?D+)? and nothing else.
std::optional<WrittenNumber> ParseWritten(std::string_view text)
{
    WrittenNumber number;
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    number.integerDigits = TakeDigits(text);
    if (number.integerDigits.empty())
        return std::nullopt;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        number.hasPoint = true;
        number.fractionDigits = TakeDigits(text);
        if (number.fractionDigits.empty())
            return std::nullopt;
    }
    if (!text.empty() && text.front() == 'E') {
        text.remove_prefix(1);
        number.scientific = true;
        if (!text.empty() && text.front() == '-') {
            number.exponentNegative = true;
            text.remove_prefix(1);
        }
        number.exponentDigits = TakeDigits(text);
        if (number.exponentDigits.empty())
            return std::nullopt;
    }
    if (!text.empty())
        return std::nullopt;
    return number;
}

int ToInt(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The exponent e of the written number 0.d1d2... x 10^e with d1 not zero.
int DecimalExponent(const WrittenNumber& number)
{
    if (number.scientific) {
        const int shown = ToInt(number.exponentDigits);
        return (number.exponentNegative ? -shown : shown) + 1;
    }
    if (number.integerDigits != "0")
        return static_cast<int>(number.integerDigits.size());
    const std::size_t zeros = number.fractionDigits.find_first_not_of('0');
    return -static_cast<int>(zeros);
}

void CheckShape(const WrittenNumber& number)
{
    const std::string_view integer = number.integerDigits;
    const std::string_view fraction = number.fractionDigits;
    FUZZ_CHECK(!number.hasPoint || fraction.back() != '0');
    if (number.scientific) {
        FUZZ_CHECK(integer.size() == 1 && integer != "0");
        FUZZ_CHECK(number.exponentDigits.size() == 1 || number.exponentDigits.front() != '0');
        FUZZ_CHECK(number.exponentDigits != "0");
        const int exponent = DecimalExponent(number);
        FUZZ_CHECK(exponent < LowestFixedExponent || exponent > HighestFixedExponent);
        FUZZ_CHECK(1 + fraction.size() <= SignificantDigits);
        return;
    }
    FUZZ_CHECK(integer.size() == 1 || integer.front() != '0');
    FUZZ_CHECK(integer != "0" || fraction.find_first_not_of('0') != std::string_view::npos);
    const int exponent = DecimalExponent(number);
    FUZZ_CHECK(exponent >= LowestFixedExponent && exponent <= HighestFixedExponent);
    // Significant digits: all of them once leading zeros are gone; zeros that
    // fill an integer part up to the exponent are not significant.
    std::string digits = std::string(integer) + std::string(fraction);
    digits.erase(0, digits.find_first_not_of('0'));
    if (!number.hasPoint)
        digits.erase(digits.find_last_not_of('0') + 1);
    FUZZ_CHECK(digits.size() <= SignificantDigits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < ExtendedBytes)
        return 0;
    const std::optional<long double> value = ExtendedFromBytes(data);
    if (!value)
        return 0;
    FUZZ_CHECK(std::isfinite(*value));

    const std::string text = FormatGeneral(*value);
    FUZZ_CHECK(text != "-0");
    if (std::fabs(*value) < LDBL_MIN) {
        FUZZ_CHECK(text == "0");
        return 0;
    }

    const std::optional<WrittenNumber> written = ParseWritten(text);
    FUZZ_CHECK(written);
    FUZZ_CHECK(written->negative == std::signbit(*value));
    CheckShape(*written);

    const std::optional<long double> readBack = NumericText::ToNumber(text);
    FUZZ_CHECK(readBack);
    FUZZ_CHECK(std::fabs(*readBack - *value) <= RelativeTolerance * std::fabs(*value));
    return 0;
}
