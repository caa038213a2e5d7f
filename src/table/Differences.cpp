/*
 * Decides which shown cells count as differences and searches for the next one in either
 * direction. Shown rows are translated to table rows before the comparison is asked. A row that
 * was added, or that has removed rows beside it, is represented by its first data cell, so the
 * search can stop there even if no text changed.
 */
#include "Differences.h"

#include "ShownTable.h"
#include "TableComparison.h"

namespace Differences {

namespace {

// Removed original rows stood right above the shown row, or below it as the last one.
bool RemovedRowsBeside(const ShownTable& view, const TableComparison& comparison, int row)
{
    // The first shown data row has no data row above it, so the last fixed row stands in.
    const int above = row > view.FixedRows() ? view.TableRow(row - 1) : view.FixedRows() - 1;
    if (comparison.RemovedRowsFollow(above))
        return true;
    return row == view.RowCount() - 1 && comparison.RemovedRowsFollow(view.TableRow(row));
}

bool RowHasDifferences(const ShownTable& view, const TableComparison& comparison, int row)
{
    const int tableRow = view.TableRow(row);
    return comparison.ChangedCellCount(tableRow) > 0 || comparison.IsAddedRow(tableRow) ||
           RemovedRowsBeside(view, comparison, row);
}

} // namespace

bool IsDifference(const ShownTable& view, const TableComparison& comparison, int col, int row)
{
    if (row < view.FixedRows() || row >= view.RowCount() || col < view.FixedCols() ||
        col >= view.ColCount())
        return false;
    const int tableRow = view.TableRow(row);
    if (col == view.FixedCols() &&
        (comparison.IsAddedRow(tableRow) || RemovedRowsBeside(view, comparison, row)))
        return true;
    return comparison.IsChanged(view.Data(), col, tableRow);
}

std::optional<TGridCoord> Next(const ShownTable& view, const TableComparison& comparison,
                               TGridCoord from, bool forward)
{
    const int firstRow = view.FixedRows();
    const int rows = view.RowCount() - firstRow;
    const int firstCol = view.FixedCols();
    const int lastCol = view.ColCount() - 1;
    if (rows <= 0 || lastCol < firstCol)
        return std::nullopt;
    const int step = forward ? 1 : -1;
    // Row by row from the cell's own row, which comes round again at the end
    // for the cells on the other side of it.
    for (int i = 0; i <= rows; ++i) {
        // The remainder of a negative number is negative, so rows is added before the second one:
        // with five rows from row 1 on, a step back from row 1 gives -1, then 4, which is row 5.
        const int row = firstRow + ((from.Y - firstRow + step * i) % rows + rows) % rows;
        if (!RowHasDifferences(view, comparison, row))
            continue;
        int col = forward ? firstCol : lastCol;
        int end = forward ? lastCol + 1 : firstCol - 1;
        // The first visit covers the cells beyond the start, the last one those up to and
        // including it, so a sole difference at the start is found again.
        if (i == 0)
            col = from.X + step;
        else if (i == rows)
            end = from.X + step;
        for (; col != end; col += step) {
            if (IsDifference(view, comparison, col, row))
                return TGridCoord{col, row};
        }
    }
    return std::nullopt;
}

} // namespace Differences
