#pragma once

#include <string>
#include <string_view>

// The figures a status bar shows for a selection: how many cells, how many
// of them hold numbers (a percent counted by its number), and the sum,
// average, minimum and maximum of those numbers in 80-bit arithmetic. Cells
// are added one at a time, so a large selection can be counted in parts.
class SelectionFigures {
public:
    // Call inside an ExtendedArithmeticScope.
    void Add(std::string_view cell);
    // Adds cells that are empty, which hold no number.
    void AddEmpty(long long count) { m_cells += count; }

    long long Cells() const { return m_cells; }
    long long Numbers() const { return m_numbers; }

    // "Count: 12  Numbers: 10  Sum: 55  Average: 5.5  Min: 1  Max: 10", the
    // numbers in the cells' general format; only the counts when no cell
    // holds a number.
    std::string Text() const;

private:
    long long m_cells = 0;
    long long m_numbers = 0;
    long double m_sum = 0;
    // The sum divided by 2^SumScale, which cannot overflow: the figures
    // where m_sum did, unless they themselves are beyond the format.
    long double m_scaledSum = 0;
    long double m_min = 0;
    long double m_max = 0;
};
