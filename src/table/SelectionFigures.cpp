/*
 * Folds cells one by one into running totals, from which the status text is built without visiting
 * any cell again.
 */
#include "SelectionFigures.h"

#include "ExtendedArithmeticScope.h"
#include "GeneralNumberFormat.h"
#include "NumericText.h"

#include <algorithm>
#include <cmath>
#include <optional>

void SelectionFigures::Add(std::string_view cell)
{
    // Counted before the checks, so empty and non-numeric cells are included.
    ++m_cells;
    if (cell.empty())
        return;
    const std::optional<long double> value = NumericText::ToNumber(NumericText::NumberPart(cell));
    if (!value)
        return;
    // The first number replaces the initial 0, which would otherwise stay the minimum of 3 and 5.
    m_min = m_numbers == 0 ? *value : std::min(m_min, *value);
    m_max = m_numbers == 0 ? *value : std::max(m_max, *value);
    m_sum += *value;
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
        // Finite cells can still add up to infinity; the average then shows overflow too, while
        // minimum and maximum stay valid.
        return std::isfinite(value) ? FormatGeneral(value) : std::string("overflow");
    };
    text += "  Numbers: " + std::to_string(m_numbers);
    text += "  Sum: " + format(m_sum);
    text += "  Average: " + format(m_sum / static_cast<long double>(m_numbers));
    text += "  Min: " + format(m_min);
    text += "  Max: " + format(m_max);
    return text;
}
