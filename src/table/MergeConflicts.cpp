/*
 * Holds a merge's open conflicts in one vector sorted by row, then column, and looks them up by
 * binary search. Assign sorts it and the other changes keep that order, so nothing has to sort
 * again. NextConflict instead scans the whole list, because the view may show rows in another
 * order than the table's.
 */
#include "MergeConflicts.h"

#include "ShownTable.h"

#include <algorithm>
#include <utility>

namespace {

auto Place(const MergeConflict& conflict)
{
    return std::pair(conflict.row, conflict.col);
}

} // namespace

void MergeConflicts::Assign(std::vector<MergeConflict> conflicts)
{
    m_conflicts = std::move(conflicts);
    std::ranges::sort(m_conflicts, {}, Place);
}

const MergeConflict* MergeConflicts::Find(int col, int row) const
{
    // WholeRow is -1 and sorts before columns from 0 up, so the search lands on the row's first
    // conflict of either kind.
    const auto found =
        std::ranges::lower_bound(m_conflicts, std::pair(row, MergeConflict::WholeRow), {}, Place);
    for (auto it = found; it != m_conflicts.end() && it->row == row; ++it) {
        if (it->col == col || it->col == MergeConflict::WholeRow)
            return &*it;
    }
    return nullptr;
}

std::optional<MergeConflict> MergeConflicts::Take(int col, int row)
{
    const auto found = std::ranges::lower_bound(m_conflicts, std::pair(row, col), {}, Place);
    if (found == m_conflicts.end() || Place(*found) != std::pair(row, col))
        return std::nullopt;
    MergeConflict taken = std::move(*found);
    m_conflicts.erase(found);
    return taken;
}

void MergeConflicts::Add(MergeConflict conflict)
{
    const auto at = std::ranges::upper_bound(m_conflicts, Place(conflict), {}, Place);
    m_conflicts.insert(at, std::move(conflict));
}

void MergeConflicts::InsertRows(int row, int count)
{
    for (MergeConflict& conflict : m_conflicts) {
        if (conflict.row >= row)
            conflict.row += count;
    }
}

void MergeConflicts::RemoveRows(int row, int count)
{
    // Erasing comes first: with rows 5 and 6 removed, a conflict moved from row 7 to 5 beforehand
    // would be erased too.
    std::erase_if(m_conflicts, [row, count](const MergeConflict& conflict) {
        return conflict.row >= row && conflict.row < row + count;
    });
    for (MergeConflict& conflict : m_conflicts) {
        if (conflict.row >= row + count)
            conflict.row -= count;
    }
}

std::optional<TGridCoord> NextConflict(const ShownTable& view, const MergeConflicts& conflicts,
                                       TGridCoord from)
{
    std::optional<TGridCoord> first;
    std::optional<TGridCoord> next;
    const auto before = [](TGridCoord a, TGridCoord b) {
        return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
    };
    for (const MergeConflict& conflict : conflicts.All()) {
        const int row = view.ShownRow(conflict.row);
        if (row < 0)
            continue;
        // A whole row's column of -1 becomes the first data column, as does a conflict in a fixed
        // column.
        const TGridCoord cell{std::max(conflict.col, view.FixedCols()), row};
        if (!first || before(cell, *first))
            first = cell;
        if (before(from, cell) && (!next || before(cell, *next)))
            next = cell;
    }
    // With nothing after from, the search wraps to the first shown conflict, which may be from
    // itself.
    return next ? next : first;
}
