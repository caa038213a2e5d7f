#include "NumericText.h"

#include "ExtendedArithmeticScope.h"

#include <cmath>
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

// strtold rounds correctly in the current rounding mode, but reads the decimal
// point of the current locale, which the application may have changed. The
// text handed to it is therefore an integer with an exponent and no point.
long double ToExtended(DecimalNumber number)
{
    const std::size_t firstSignificant = number.digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return number.negative ? -0.0L : 0.0L;
    const std::size_t lastSignificant = number.digits.find_last_not_of('0');
    number.exponent += static_cast<long long>(number.digits.size() - 1 - lastSignificant);

    std::string text;
    if (number.negative)
        text.push_back('-');
    text.append(number.digits, firstSignificant, lastSignificant + 1 - firstSignificant);
    text.push_back('e');
    text.append(std::to_string(number.exponent));
    return std::strtold(text.c_str(), nullptr);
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
    const long double value = ToExtended(*number);
    if (std::isinf(value))
        return std::nullopt;
    return value;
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
