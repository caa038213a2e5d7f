#pragma once

#include "CellFinder.h"

#include <optional>
#include <string>
#include <string_view>

// How a value filter compares a column's cells with its value.
enum class ValueComparison {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    IsEmpty,
    IsNotEmpty
};

// A condition on the cells of one column, as View, Filter by Value sets it.
// A value that is a number (by the numeric cell rule, a percent by its
// number) compares with number cells by value: a text or empty cell is never
// equal to it, less or greater. Any other value compares with the cells'
// texts in the order of TextCollation, where an empty cell is never less or
// greater. Contains looks for the value in the cell's text without case;
// IsEmpty holds for a cell without text, IsNotEmpty for every other.
class ValueCondition {
public:
    // value is Windows-1252 bytes; IsEmpty and IsNotEmpty do not read it.
    ValueCondition(int col, ValueComparison comparison, std::string value);

    int Col() const { return m_col; }
    ValueComparison Comparison() const { return m_comparison; }
    const std::string& Value() const { return m_value; }
    bool Holds(std::string_view cell) const;

private:
    // The cell's order against the value: below 0 before it, 0 equal to it,
    // above 0 after it; nullopt when they do not compare.
    std::optional<int> Compare(std::string_view cell) const;

    int m_col;
    ValueComparison m_comparison;
    std::string m_value;
    std::optional<long double> m_number;
    std::string m_key; // the value's collation key
    CellFinder m_finder;
};
