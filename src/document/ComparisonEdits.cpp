/*
 * Describes edits without making them: a selection set back to the original's bytes, removed rows
 * put back, or a merge plan carried out. The tables come in as const, and the result is a CellEdit
 * that lists cell changes and row changes for the caller to apply. Row changes run from the bottom
 * of the table up, the first in rowChange and the others in laterRowChanges, so each row number
 * still holds when the changes are made in that order. Cell changes name table rows, which for a
 * merge are counted after its row changes.
 */
#include "ComparisonEdits.h"

#include "GridData.h"
#include "TableComparison.h"
#include "TableMerge.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ComparisonEdits {

CellEdit RevertToOriginal(const ShownTable& cells, const TGridRect& selection,
                          const TableComparison& comparison)
{
    CellEdit edit;
    edit.kind = CellChangeKind::RevertToOriginal;
    // The selection is in rows of the view. Clipping keeps the frozen rows and columns out of the
    // edit and the loop within the shown rows.
    const int left = std::max(selection.Left, cells.FixedCols());
    const int top = std::max(selection.Top, cells.FixedRows());
    const int bottom = std::min(selection.Bottom, cells.RowCount() - 1);
    edit.area = cells.TableArea(selection);
    for (int row = top; row <= bottom; ++row) {
        const int tableRow = cells.TableRow(row);
        // A negative number marks a row the original does not have; its cells count neither in
        // total nor in written.
        if (comparison.OriginalRow(tableRow) < 0)
            continue;
        for (int col = left; col <= selection.Right; ++col) {
            const std::string_view text = cells.Cell(col, row);
            const std::string_view original = comparison.OriginalCell(col, tableRow);
            ++edit.total;
            if (text == original)
                continue;
            // Only cells that differ are recorded: of 6 cells visited with 2 different, total is 6
            // and written 2. A selection that equals the original gives an edit with no changes.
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
        // As (afterTableRow, firstOriginalRow), runs (2, 3), (5, 7) and (5, 9) become (5, 9), (5,
        // 7), (2, 3). Both runs at 5 go in before row 6, so the one inserted last, from 7, ends up
        // above the one from 9.
        return std::pair(a.afterTableRow, a.firstOriginalRow) >
               std::pair(b.afterTableRow, b.firstOriginalRow);
    });
    const GridData& original = comparison.Original();
    std::vector<RowChange> changes;
    for (const TableComparison::RemovedRun& run : runs) {
        // An insertion carries its rows and a count of 0, while a removal in MergeEdit carries a
        // count and no rows.
        changes.push_back({RowChange::Kind::Insert, run.afterTableRow + 1, 0,
                           original.CopyRows(run.firstOriginalRow, run.count)});
        edit.written += run.count;
    }
    edit.total = edit.written;
    // The last run in sorted order is the topmost and is inserted last, so no other insertion
    // moves it: after row 2 with 3 rows, it stands in rows 3 to 5.
    const TableComparison::RemovedRun& first = runs.back();
    edit.area = {cells.FixedCols(), first.afterTableRow + 1, cells.ColCount() - 1,
                 first.afterTableRow + first.count};
    edit.rowChange = std::move(changes.front());
    changes.erase(changes.begin());
    edit.laterRowChanges = std::move(changes);
    return edit;
}

Merge MergeEdit(const GridData& cells, const TableMerge::Plan& plan, const GridData& theirs)
{
    Merge merge;
    CellEdit& edit = merge.edit;
    edit.kind = CellChangeKind::Merge;
    // From the bottom up, so that each change finds the rows above it where
    // they are; at one place the removal first, so that rows inserted there
    // take the place of those removed.
    struct RowStep {
        int row;
        bool remove;
        RowChange change;
    };
    std::vector<RowStep> steps;
    // Rows that follow on by one become a single removal: 4, 5, 6 and 9 give three rows from 4 and
    // one row from 9. This relies on the plan listing them in ascending order.
    for (std::size_t i = 0; i < plan.removedRows.size();) {
        std::size_t end = i + 1;
        while (end < plan.removedRows.size() &&
               plan.removedRows[end] == plan.removedRows[end - 1] + 1)
            ++end;
        const int count = static_cast<int>(end - i);
        steps.push_back(
            {plan.removedRows[i], true, {RowChange::Kind::Remove, plan.removedRows[i], count, {}}});
        i = end;
    }
    for (const TableMerge::InsertedRows& rows : plan.insertedRows) {
        steps.push_back({rows.before,
                         false,
                         {RowChange::Kind::Insert, rows.before, 0,
                          theirs.CopyRows(rows.firstTheirs, rows.count)}});
    }
    std::ranges::stable_sort(steps, [](const RowStep& a, const RowStep& b) {
        return std::pair(a.row, a.remove) > std::pair(b.row, b.remove);
    });
    for (RowStep& step : steps) {
        // The first step fills rowChange and the others queue behind it, so the sorted order
        // carries over into the edit.
        if (edit.rowChange.kind == RowChange::Kind::None)
            edit.rowChange = std::move(step.change);
        else
            edit.laterRowChanges.push_back(std::move(step.change));
    }

    // The plan numbers cells and conflicts by their rows before the merge. The old text is read at
    // that row, but the change is recorded under the number the row has after the row changes.
    const TableMerge::RowsAfterMerge rowAfter(plan);
    for (const TableMerge::TakenCell& cell : plan.cells)
        edit.changes.Add(cell.col, rowAfter(cell.row), cells.Cell(cell.col, cell.row), cell.text);
    for (const MergeConflict& conflict : plan.conflicts) {
        merge.conflicts.push_back(conflict);
        merge.conflicts.back().row = rowAfter(conflict.row);
    }
    // Sorted by the new row numbers, so that the front one is the topmost conflict, and the
    // leftmost in its row.
    std::ranges::sort(merge.conflicts, {}, [](const MergeConflict& conflict) {
        return std::pair(conflict.row, conflict.col);
    });
    edit.written = edit.total = static_cast<long long>(plan.cells.size()) + plan.TakenRowCount();
    // Selected when the step is undone or redone: its first conflict, or cell, or rows.
    edit.area = {cells.FixedCols(), cells.FixedRows(), cells.FixedCols(), cells.FixedRows()};
    if (!merge.conflicts.empty()) {
        const MergeConflict& first = merge.conflicts.front();
        const int col = std::max(first.col, cells.FixedCols());
        edit.area = {col, first.row, col, first.row};
    }
    else if (!plan.cells.empty()) {
        const TableMerge::TakenCell& first = plan.cells.front();
        edit.area = {first.col, rowAfter(first.row), first.col, rowAfter(first.row)};
    }
    return merge;
}

} // namespace ComparisonEdits
