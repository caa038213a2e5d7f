#include "FuzzCheck.h"
#include "GeneralNumberFormat.h"
#include "ModifyArithmetic.h"
#include "NumericText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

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

struct ReferenceVerdict {
    bool isNumberText = false;
    bool negative = false;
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
    while (IsDigit(at(i))) {
        ++i;
        mantissaRead = true;
    }
    if (at(i) == '.') {
        ++i;
        mantissaRead = true;
        while (IsDigit(at(i)))
            ++i;
    }
    if (!mantissaRead)
        return verdict;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        if (at(i) == '+' || at(i) == '-')
            ++i;
        int exponent = 0;
        while (exponent < 500 && IsDigit(at(i)))
            exponent = exponent * 10 + (part[i++] - '0');
    }
    while (at(i) == ' ')
        ++i;
    verdict.isNumberText = i == part.size();
    return verdict;
}

// The expected result of ToNumber: the value of accepted number text as the C
// library reads it (correctly rounded; the fuzzer runs in the "C" locale, so
// '.' is the decimal point), unless it overflows.
std::optional<long double> ReferenceToNumber(std::string_view text)
{
    const ReferenceVerdict verdict = ReadNumberText(text);
    if (!verdict.isNumberText)
        return std::nullopt;
    const std::string terminated(text.substr(0, text.find('\0')));
    const long double value = std::strtold(terminated.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    // strtold reads nothing from a lone point such as "-.", whose value is a zero.
    return value == 0 ? std::copysign(0.0L, verdict.negative ? -1.0L : 1.0L) : value;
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

    for (const std::string_view numberText : {text, part}) {
        const std::optional<long double> number = NumericText::ToNumber(numberText);
        const std::optional<long double> expected = ReferenceToNumber(numberText);
        FUZZ_CHECK(number.has_value() == expected.has_value());
        if (number) {
            FUZZ_CHECK(std::isfinite(*number));
            FUZZ_CHECK(*number == *expected);
            FUZZ_CHECK(std::signbit(*number) == std::signbit(*expected));
        }
    }
    const std::optional<long double> partNumber = NumericText::ToNumber(part);
    FUZZ_CHECK(NumericText::IsNumber(text) == partNumber.has_value());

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
    const long double result = operation == ModifyOperationType::Multiply ? *cellNumber * *value
                               : operation == ModifyOperationType::Divide ? *cellNumber / *value
                                                                          : *value;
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
         {ModifyOperationType::Multiply, ModifyOperationType::Divide, ModifyOperationType::Set})
        CheckModify(cellText, valueText, operation);
    return 0;
}
