#include "SelectionFigures.h"

#include "ExtendedArithmeticScope.h"
#include "GeneralNumberFormat.h"
#include "NumericText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// At most 2^63 numbers, each below the format's largest value, sum to less
// than 2^64 times it. Dividing by a power of two is exact.
constexpr int SumScale = 64;

} // namespace

void SelectionFigures::Add(std::string_view cell)
{
    ++m_cells;
    if (cell.empty())
        return;
    const std::optional<long double> value = NumericText::ToNumber(NumericText::NumberPart(cell));
    if (!value)
        return;
    m_min = m_numbers == 0 ? *value : std::min(m_min, *value);
    m_max = m_numbers == 0 ? *value : std::max(m_max, *value);
    m_sum += *value;
    m_scaledSum += std::ldexp(*value, -SumScale);
    ++m_numbers;
}

std::string SelectionFigures::Text() const
{
    std::string text = "Count: " + std::to_string(m_cells);
    if (m_numbers == 0)
        return text;
    const ExtendedArithmeticScope extended;
    // A sum beyond the format's range has no figure to show.
    const auto format = [](long double value) {
        return std::isfinite(value) ? FormatGeneral(value) : std::string("overflow");
    };
    const long double count = static_cast<long double>(m_numbers);
    const bool sumInRange = std::isfinite(m_sum);
    text += "  Numbers: " + std::to_string(m_numbers);
    text += "  Sum: " + format(sumInRange ? m_sum : std::ldexp(m_scaledSum, SumScale));
    text += "  Average: " +
            format(sumInRange ? m_sum / count : std::ldexp(m_scaledSum / count, SumScale));
    text += "  Min: " + format(m_min);
    text += "  Max: " + format(m_max);
    return text;
}
