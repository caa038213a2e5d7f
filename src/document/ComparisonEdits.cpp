#include "ComparisonEdits.h"

#include "GridData.h"
#include "TableComparison.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ComparisonEdits {

CellEdit RevertToOriginal(const TableView& cells, const TGridRect& selection,
                          const TableComparison& comparison)
{
    CellEdit edit;
    edit.kind = CellChangeKind::RevertToOriginal;
    const int left = std::max(selection.Left, cells.FixedCols());
    const int top = std::max(selection.Top, cells.FixedRows());
    const int bottom = std::min(selection.Bottom, cells.RowCount() - 1);
    edit.area = cells.TableArea(selection);
    for (int row = top; row <= bottom; ++row) {
        const int tableRow = cells.TableRow(row);
        if (comparison.OriginalRow(tableRow) < 0)
            continue;
        for (int col = left; col <= selection.Right; ++col) {
            const std::string_view text = cells.Cell(col, row);
            const std::string_view original = comparison.OriginalCell(col, tableRow);
            ++edit.total;
            if (text == original)
                continue;
            edit.changes.Add(col, tableRow, text, original);
            ++edit.written;
        }
    }
    return edit;
}

CellEdit RestoreRemovedRows(const GridData& cells, const TableComparison& comparison)
{
    CellEdit edit;
    edit.kind = CellChangeKind::RestoreRemovedRows;
    std::vector<TableComparison::RemovedRun> runs = comparison.RemovedRuns();
    if (runs.empty())
        return edit;
    // From the bottom up, so that each run goes in where the rows above it
    // still are; of runs at one place, the later one first, so that the
    // earlier ends up before it.
    std::ranges::sort(runs, [](const auto& a, const auto& b) {
        return std::pair(a.afterTableRow, a.firstOriginalRow) >
               std::pair(b.afterTableRow, b.firstOriginalRow);
    });
    const GridData& original = comparison.Original();
    std::vector<RowChange> changes;
    for (const TableComparison::RemovedRun& run : runs) {
        changes.push_back({RowChange::Kind::Insert, run.afterTableRow + 1, 0,
                           original.CopyRows(run.firstOriginalRow, run.count)});
        edit.written += run.count;
    }
    edit.total = edit.written;
    const TableComparison::RemovedRun& first = runs.back();
    edit.area = {cells.FixedCols(), first.afterTableRow + 1, cells.ColCount() - 1,
                 first.afterTableRow + first.count};
    edit.rowChange = std::move(changes.front());
    changes.erase(changes.begin());
    edit.laterRowChanges = std::move(changes);
    return edit;
}

} // namespace ComparisonEdits
