/*
 * Tests cells against one fixed value. The constructor prepares the value once, as a number, a
 * collation key and a text finder, so that a test has only the cell left to convert. Holds settles
 * the text and emptiness tests itself and leaves the rest to Compare.
 */
#include "ValueCondition.h"

#include "NumericText.h"
#include "TextCollation.h"
#include "Win1252.h"

#include <utility>

namespace {

// ToNumber works in 80 bits of its own accord.
std::optional<long double> NumberOf(std::string_view text)
{
    return NumericText::ToNumber(NumericText::NumberPart(text));
}

} // namespace

// m_number and m_finder read the member m_value, not the moved-from parameter, so m_value must
// stay declared before them.
ValueCondition::ValueCondition(int col, ValueComparison comparison, std::string value)
    : m_col(col), m_comparison(comparison), m_value(std::move(value)), m_number(NumberOf(m_value)),
      m_finder(DecodeWin1252(m_value), {})
{
    TextCollation::AppendKey(m_value, m_key);
}

std::optional<int> ValueCondition::Compare(std::string_view cell) const
{
    if (m_number) {
        const std::optional<long double> number = NumberOf(cell);
        if (!number)
            return std::nullopt;
        return *number < *m_number ? -1 : *number > *m_number ? 1 : 0;
    }
    if (cell.empty())
        return std::nullopt;
    std::string key;
    TextCollation::AppendKey(cell, key);
    const int order = key.compare(m_key);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool ValueCondition::Holds(std::string_view cell) const
{
    switch (m_comparison) {
    case ValueComparison::Contains:
        return m_finder.Matches(cell);
    case ValueComparison::IsEmpty:
        return cell.empty();
    case ValueComparison::IsNotEmpty:
        return !cell.empty();
    case ValueComparison::NotEqual:
        // A missing order differs from 0, so cells that do not compare pass: with the value 5,
        // "abc" and an empty cell are both "not equal".
        return Compare(cell) != 0;
    default:
        break;
    }
    const std::optional<int> order = Compare(cell);
    if (!order)
        return false;
    switch (m_comparison) {
    case ValueComparison::Equal:
        return *order == 0;
    case ValueComparison::Less:
        return *order < 0;
    case ValueComparison::LessOrEqual:
        return *order <= 0;
    case ValueComparison::Greater:
        return *order > 0;
    case ValueComparison::GreaterOrEqual:
        return *order >= 0;
    default:
        break;
    }
    return false;
}
