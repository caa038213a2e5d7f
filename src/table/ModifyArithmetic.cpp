/*
 * Applies one arithmetic operation to a cell's text and formats the result in the cell's own
 * style. ReadModifyValue gives the operand, which ModifyCellText combines with the cell's number;
 * the old text then decides between integer and general format and whether a percent sign returns.
 * Both compute inside ExtendedArithmeticScope, which the rounding in IntegerText depends on.
 */
#include "ModifyArithmetic.h"

#include "ExtendedArithmeticScope.h"
#include "GeneralNumberFormat.h"
#include "NumericText.h"

#include <cmath>
#include <utility>

namespace {

// 2^63 is exactly representable in long double, so the range test is exact.
constexpr long double Int64Bound = 9223372036854775808.0L;

long double Apply(ModifyOperationType operation, long double cellNumber, long double value)
{
    switch (operation) {
    case ModifyOperationType::Multiply:
        return cellNumber * value;
    case ModifyOperationType::Divide:
        return cellNumber / value;
    case ModifyOperationType::Add:
        return cellNumber + value;
    case ModifyOperationType::Subtract:
        return cellNumber - value;
    case ModifyOperationType::Set:
        break;
    }
    return value;
}

// nullopt when the rounded number does not fit a signed 64-bit integer.
std::optional<std::string> IntegerText(long double number)
{
    // Inside the extended scope rint rounds to nearest, ties to even, like
    // nearbyint, without nearbyint's costly save and restore of the status flags.
    const long double rounded = std::rint(number);
    // The upper bound itself is excluded because 2^63 is one above the largest long long;
    // converting a number outside the range would be undefined.
    if (rounded < -Int64Bound || rounded >= Int64Bound)
        return std::nullopt;
    return std::to_string(static_cast<long long>(rounded));
}

} // namespace

std::optional<long double> ReadModifyValue(std::string_view valueText,
                                           ModifyOperationType operation)
{
    const std::optional<long double> number =
        NumericText::ToNumber(NumericText::NumberPart(valueText));
    if (!number || (operation == ModifyOperationType::Divide && *number == 0))
        return std::nullopt;
    if (!NumericText::IsPercent(valueText))
        return number;
    const ExtendedArithmeticScope extended;
    // "5%" gives 0.05, so adding it to a cell "10%" makes 10.05, which rounds to "10%".
    return *number / 100;
}

CellModification ModifyCellText(std::string_view oldText, ModifyOperationType operation,
                                long double value)
{
    using Kind = CellModification::Kind;
    const std::string_view numberPart = NumericText::NumberPart(oldText);
    const std::optional<long double> cellNumber = NumericText::ToNumber(numberPart);
    if (!cellNumber)
        return {Kind::NotNumber, {}};

    const ExtendedArithmeticScope extended;
    const long double result = Apply(operation, *cellNumber, value);
    if (!std::isfinite(result))
        return {Kind::OutOfRange, {}};

    std::string newText;
    // The old text decides, not the result: "5" divided by 2 gives 2.5 and becomes "2", while
    // "5.0" goes to the general format. IsIntegerText stops at 32 bits, so "2147483647" plus 1
    // becomes "2147483648", which the next operation no longer treats as an integer.
    if (NumericText::IsIntegerText(numberPart)) {
        std::optional<std::string> integerText = IntegerText(result);
        if (!integerText)
            return {Kind::OutOfRange, {}};
        newText = std::move(*integerText);
    }
    else {
        newText = FormatGeneral(result);
    }
    if (NumericText::IsPercent(oldText))
        newText.push_back('%');
    return {Kind::Changed, std::move(newText)};
}
