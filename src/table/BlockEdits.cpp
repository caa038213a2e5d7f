/*
 * Works out which cells a paste or a clear would change and returns them as CellChanges, leaving
 * the table itself untouched. Both cut the selection to its non-fixed part first, then read cells
 * by shown row but record them by table row. Pasted values that land in the grid go through
 * PastedText, which may keep the cell's own bytes.
 */
#include "BlockEdits.h"

#include "ExtendedArithmeticScope.h"
#include "NumericText.h"
#include "ShownTable.h"

#include <algorithm>
#include <optional>

namespace BlockEdits {

namespace {

// A selection wholly inside the fixed cells gives a right or bottom bound below its left or top
// one, so loops over the result do nothing.
TGridRect NonFixedPart(const ShownTable& cells, const TGridRect& selection)
{
    return {std::max(selection.Left, cells.FixedCols()), std::max(selection.Top, cells.FixedRows()),
            std::min(selection.Right, cells.ColCount() - 1),
            std::min(selection.Bottom, cells.RowCount() - 1)};
}

} // namespace

std::string_view PastedText(std::string_view cell, std::string_view pasted)
{
    if (cell == pasted || NumericText::IsPercent(cell) != NumericText::IsPercent(pasted))
        return pasted;
    const std::optional<long double> cellNumber =
        NumericText::ToNumber(NumericText::NumberPart(cell));
    // Needed before the comparison below: two empty optionals are equal, so without it a cell and
    // a pasted text that are both no numbers would keep the cell.
    if (!cellNumber)
        return pasted;
    const std::optional<long double> pastedNumber =
        NumericText::ToNumber(NumericText::NumberPart(pasted));
    return pastedNumber == cellNumber ? cell : pasted;
}

Paste PasteRows(const ShownTable& cells, const TGridRect& selection,
                const std::vector<std::vector<std::string_view>>& rows)
{
    Paste paste;
    const ExtendedArithmeticScope extended;
    const TGridRect target = NonFixedPart(cells, selection);
    // Starts as a single cell and grows with each value that lands, so it names a cell even when
    // nothing is written; the written count tells the difference.
    paste.area = {target.Left, target.Top, target.Left, target.Top};
    const bool fill = rows.size() == 1 && rows.front().size() == 1 &&
                      (target.Right > target.Left || target.Bottom > target.Top);
    if (fill) {
        const std::string_view value = rows.front().front();
        for (int row = target.Top; row <= target.Bottom; ++row)
            for (int col = target.Left; col <= target.Right; ++col) {
                const std::string_view cell = cells.Cell(col, row);
                paste.changes.Add(col, cells.TableRow(row), cell, PastedText(cell, value));
            }
        paste.area = target;
        // Three columns by four rows count as 12. The cast comes before the multiplication so that
        // a large selection does not overflow int.
        paste.written = paste.total = static_cast<long long>(target.Right - target.Left + 1) *
                                      (target.Bottom - target.Top + 1);
        return paste;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = target.Top + static_cast<int>(i);
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const int col = target.Left + static_cast<int>(j);
            ++paste.total;
            // Rows are added to the table's end, which only the file order shows.
            if (col >= cells.ColCount() || (row >= cells.RowCount() && !cells.IsFileOrder()))
                continue;
            // Counts values that land in the grid, not cells altered, since Add ignores a value
            // equal to the old text.
            ++paste.written;
            // With 10 rows shown, a value for row 11 needs 11 - 10 + 1 = 2 added rows; rows
            // already there give zero or less and leave the maximum alone.
            paste.addedRows = std::max(paste.addedRows, row - cells.RowCount() + 1);
            const std::string_view cell = cells.Cell(col, row);
            paste.changes.Add(col, cells.TableRow(row), cell, PastedText(cell, rows[i][j]));
            paste.area.Right = std::max(paste.area.Right, col);
            paste.area.Bottom = std::max(paste.area.Bottom, row);
        }
    }
    return paste;
}

CellChanges Clear(const ShownTable& cells, const TGridRect& selection, TGridRect& area)
{
    area = NonFixedPart(cells, selection);
    CellChanges changes;
    // Cells that are already empty leave no change, as Add skips equal texts.
    for (int row = area.Top; row <= area.Bottom; ++row)
        for (int col = area.Left; col <= area.Right; ++col)
            changes.Add(col, cells.TableRow(row), cells.Cell(col, row), {});
    return changes;
}

} // namespace BlockEdits
