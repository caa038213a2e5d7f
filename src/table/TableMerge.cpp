/*
 * Works out a three-way merge as a plan and changes neither table. One pass over the original's
 * rows sorts out the cells and removals of matched rows; a second pass over the other table's rows
 * places or pairs the rows it added. Every target row in the plan is numbered as this table stands
 * before the merge, so a caller that removes and inserts rows needs RowsAfterMerge to turn those
 * numbers into the final ones.
 */
#include "TableMerge.h"

#include "GridData.h"
#include "TableComparison.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace TableMerge {

namespace {

// Returns a copy because the view from RowName may point into the local scratch string. Column 0
// is no part of a name, so 3 fixed columns make 2 name columns.
std::string NameOf(const GridData& grid, int row, int fixedCols)
{
    std::string scratch;
    return std::string(RowName(grid, row, fixedCols - 1, scratch));
}

// Rows this table added, by name, each name's in order: to pair with rows
// the other table added under the same names.
class AddedRowsByName {
public:
    AddedRowsByName(const GridData& mine, const TableComparison& comparison)
    {
        for (int row = mine.FixedRows(); row < mine.RowCount(); ++row) {
            if (comparison.IsAddedRow(row))
                m_rows[NameOf(mine, row, mine.FixedCols())].push_back(row);
        }
        // Reversed so that Take can pop from the back and still hand out the topmost row first.
        for (auto& [name, rows] : m_rows)
            std::ranges::reverse(rows);
    }
    // The next added row of this table with the name; -1 when none is left.
    int Take(const std::string& name)
    {
        const auto found = m_rows.find(name);
        if (found == m_rows.end() || found->second.empty())
            return -1;
        const int row = found->second.back();
        found->second.pop_back();
        return row;
    }

private:
    std::unordered_map<std::string, std::vector<int>> m_rows;
};

} // namespace

int Plan::TakenRowCount() const
{
    int rows = static_cast<int>(removedRows.size());
    for (const InsertedRows& inserted : insertedRows)
        rows += inserted.count;
    return rows;
}

// Both comparisons must be against the same original, since row numbers of the one are looked up
// in the other. The taken cells view the text of `theirs`, which must stay unmodified while the
// plan is in use.
Plan Merge(const GridData& mine, const TableComparison& mineToOriginal, const GridData& theirs,
           const TableComparison& theirsToOriginal)
{
    Plan plan;
    const GridData& original = mineToOriginal.Original();
    const int headerRows = std::max(mine.FixedRows(), 1);
    const int cols = mine.ColCount();
    for (int row = 1; row < original.RowCount(); ++row) {
        const int mineRow = mineToOriginal.TableRow(row);
        const int theirsRow = theirsToOriginal.TableRow(row);
        if (mineRow < 0)
            continue;
        if (theirsRow < 0) {
            if (row < headerRows)
                continue;
            if (mineToOriginal.ChangedCellCount(mineRow) == 0)
                plan.removedRows.push_back(mineRow);
            else
                plan.conflicts.push_back({mineRow, MergeConflict::WholeRow, {}, {}, true});
            continue;
        }
        // Counted before the shortcut below, so that rows the other table left unchanged are
        // included.
        if (row >= headerRows)
            ++plan.commonRows;
        if (theirsToOriginal.ChangedCellCount(theirsRow) == 0)
            continue;
        for (int col = 1; col < cols; ++col) {
            const std::string_view was = original.Cell(col, row);
            const std::string_view theirText = theirs.Cell(col, theirsRow);
            if (theirText == was)
                continue;
            // With "5" in the original and "7" in theirs, a "5" here is taken over, a "6" is a
            // conflict and a "7" needs nothing.
            const std::string_view myText = mine.Cell(col, mineRow);
            if (myText == was)
                plan.cells.push_back({col, mineRow, theirText});
            else if (myText != theirText)
                plan.conflicts.push_back(
                    {mineRow, col, std::string(was), std::string(theirText), true});
        }
    }

    AddedRowsByName addedHere(mine, mineToOriginal);
    // Where rows the other table added after its row go in here: after the
    // same row, once it is found, else at the end.
    const auto placeAfter = [&](int theirsRow) {
        if (theirsRow < headerRows)
            return headerRows;
        const int mineRow = mineToOriginal.TableRow(theirsToOriginal.OriginalRow(theirsRow));
        return mineRow >= 0 ? mineRow + 1 : mine.RowCount();
    };
    // The place for the current run of added rows; -1 after a matched row. placeAfter is therefore
    // asked only about a header row or a matched row, which has an original row to look up.
    int runBefore = -1;
    for (int row = headerRows; row < theirs.RowCount(); ++row) {
        if (!theirsToOriginal.IsAddedRow(row)) {
            runBefore = -1;
            continue;
        }
        // Each pairing uses up a row here: if theirs added a name three times and this table
        // twice, the third is inserted. Rows that follow a paired row go in right after its
        // partner.
        if (const int both = addedHere.Take(NameOf(theirs, row, mine.FixedCols())); both >= 0) {
            runBefore = both + 1;
            for (int col = 1; col < cols; ++col) {
                const std::string_view theirText = theirs.Cell(col, row);
                if (mine.Cell(col, both) != theirText)
                    plan.conflicts.push_back({both, col, {}, std::string(theirText), false});
            }
            continue;
        }
        // A paired row in between also ends a run. If theirs rows 5 and 7 are inserted and 6 is
        // paired with row 9 here, row 7 starts a new entry before row 10.
        if (runBefore < 0 || plan.insertedRows.empty() ||
            plan.insertedRows.back().firstTheirs + plan.insertedRows.back().count != row) {
            plan.insertedRows.push_back({runBefore >= 0 ? runBefore : placeAfter(row - 1), row, 1});
            runBefore = plan.insertedRows.back().before;
        }
        else {
            ++plan.insertedRows.back().count;
        }
    }
    // The first pass went in the original's order, which can differ from this table's where rows
    // were moved.
    std::ranges::sort(plan.cells, {},
                      [](const TakenCell& cell) { return std::pair(cell.row, cell.col); });
    std::ranges::sort(plan.removedRows);
    return plan;
}

// Keeps a reference to the plan's removed rows, so the plan must outlive this object. The
// insertions are sorted in a copy, and their counts become running sums: 2 rows before row 3 and 1
// before row 7 give 2 and 3.
RowsAfterMerge::RowsAfterMerge(const Plan& plan) : m_removed(plan.removedRows)
{
    std::vector<InsertedRows> inserted = plan.insertedRows;
    std::ranges::stable_sort(inserted, {}, &InsertedRows::before);
    for (const InsertedRows& rows : inserted) {
        m_insertedBefore.push_back(rows.before);
        m_insertedCounts.push_back((m_insertedCounts.empty() ? 0 : m_insertedCounts.back()) +
                                   rows.count);
    }
}

int RowsAfterMerge::operator()(int row) const
{
    const auto removed = std::ranges::lower_bound(m_removed, row);
    if (removed != m_removed.end() && *removed == row)
        return -1;
    // Rows inserted before `row` itself push it down too, hence upper_bound. With those sums and
    // row 2 removed, row 7 ends up at 7 - 1 + 3 = 9.
    const auto inserted = std::ranges::upper_bound(m_insertedBefore, row);
    const int insertedRows =
        inserted == m_insertedBefore.begin()
            ? 0
            : m_insertedCounts[static_cast<std::size_t>(inserted - m_insertedBefore.begin() - 1)];
    return row - static_cast<int>(removed - m_removed.begin()) + insertedRows;
}

} // namespace TableMerge
