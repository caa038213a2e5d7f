/*
 * Finds texts that were written into columns of numbers and counts them by column. WrittenTexts
 * picks the candidate cells out of a set of changes and sorts them by column, then row; Count
 * depends on that order, as it walks the list one column at a time beside the table's rows. Both
 * hold an ExtendedArithmeticScope open around their number tests.
 */
#include "TextAmongNumbers.h"

#include "ExtendedArithmeticScope.h"
#include "GridData.h"
#include "NumericText.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace TextAmongNumbers {

std::vector<TGridCoord> WrittenTexts(const CellChanges& changes, int fixedCols)
{
    const ExtendedArithmeticScope extended;
    std::vector<TGridCoord> texts;
    changes.ForEach([&](int col, int row, std::string_view, std::string_view newText) {
        if (col >= fixedCols && !newText.empty() && !NumericText::IsNumber(newText))
            texts.push_back({col, row});
    });
    std::sort(texts.begin(), texts.end(), [](const TGridCoord& a, const TGridCoord& b) {
        return a.X != b.X ? a.X < b.X : a.Y < b.Y;
    });
    return texts;
}

std::vector<ColumnCount> Count(const GridData& data, const std::vector<TGridCoord>& texts)
{
    const ExtendedArithmeticScope extended;
    std::vector<ColumnCount> counts;
    for (std::size_t first = 0; first < texts.size();) {
        const int col = texts[first].X;
        std::size_t next = first;
        bool numbers = false;
        bool onlyNumbers = true;
        for (int row = data.FixedRows(); row < data.RowCount() && onlyNumbers; ++row) {
            // The written cells are in row order: step past the ones above.
            if (next < texts.size() && texts[next].X == col && texts[next].Y == row) {
                ++next;
                continue;
            }
            const std::string_view cell = data.Cell(col, row);
            if (cell.empty())
                continue;
            // A column with nothing else in it leaves numbers false and is not reported. The first
            // other cell that is no number ends the row loop.
            numbers = NumericText::IsNumber(cell);
            onlyNumbers = numbers;
        }
        // The row loop may have stopped early, so the column's last text is looked for afresh from
        // first.
        std::size_t end = first;
        while (end < texts.size() && texts[end].X == col)
            ++end;
        if (numbers && onlyNumbers)
            counts.push_back({col, static_cast<int>(end - first)});
        first = end;
    }
    return counts;
}

} // namespace TextAmongNumbers
