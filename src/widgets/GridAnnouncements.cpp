/*
 * Reports a grid's changes to screen readers and the like as Qt accessibility events. Each entry
 * point goes through ListenedTable and sends nothing when nobody listens. Selection changes are
 * told cell by cell while they are few; resets and row changes go through AnnounceModelChange,
 * which names the current cell again afterwards. The functions read the new state from the grid
 * and take the old one as arguments, so they are to be called after the grid has changed.
 */
#include "GridAnnouncements.h"

#include "GridTypes.h"
#include "StringGridAccessible.h"
#include "TStringGrid.h"

#include <QAccessible>
#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace {

QAccessibleTableInterface* ListenedTable(TStringGrid& grid)
{
    // Asked first, so that without a listener no accessible interface is made for the grid.
    // Callers must expect nullptr.
    if (!QAccessible::isActive())
        return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    return iface ? iface->tableInterface() : nullptr;
}

void Announce(QAccessibleInterface* iface, QAccessible::Event type)
{
    // Lets callers pass the result of cellAt unchecked.
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

void AnnounceCurrentCell(TStringGrid& grid, QAccessibleTableInterface& table)
{
    // A focus event for a grid without the keyboard would draw the reader away from the widget the
    // user is in. Note that cellAt takes the row first.
    if (grid.hasFocus())
        Announce(table.cellAt(grid.Row(), grid.Col()), QAccessible::Focus);
}

// The cells of a that are not in b, as at most four blocks.
std::vector<TGridRect> Without(const TGridRect& a, const TGridRect& b)
{
    const TGridRect both{std::max(a.Left, b.Left), std::max(a.Top, b.Top),
                         std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (both.Left > both.Right || both.Top > both.Bottom)
        return {a};
    // The strips above and below take a's full width, those at the sides only the shared rows, so
    // no cell is listed twice. For a from 1,1 to 4,4 and b from 2,2 to 3,3 they hold 4, 4, 2 and 2
    // cells: the 16 of a less the 4 shared. Equal blocks give no parts.
    std::vector<TGridRect> parts;
    if (a.Top < both.Top)
        parts.push_back({a.Left, a.Top, a.Right, both.Top - 1});
    if (both.Bottom < a.Bottom)
        parts.push_back({a.Left, both.Bottom + 1, a.Right, a.Bottom});
    if (a.Left < both.Left)
        parts.push_back({a.Left, both.Top, both.Left - 1, both.Bottom});
    if (both.Right < a.Right)
        parts.push_back({both.Right + 1, both.Top, a.Right, both.Bottom});
    return parts;
}

qint64 CellCount(const std::vector<TGridRect>& blocks)
{
    qint64 count = 0;
    for (const TGridRect& block : blocks)
        count += block.CellCount();
    return count;
}

void AnnounceEach(QAccessibleTableInterface& table, const std::vector<TGridRect>& blocks,
                  QAccessible::Event type)
{
    for (const TGridRect& block : blocks) {
        for (int row = block.Top; row <= block.Bottom; ++row) {
            for (int col = block.Left; col <= block.Right; ++col)
                Announce(table.cellAt(row, col), type);
        }
    }
}

void AnnounceSelection(TStringGrid& grid, QAccessibleTableInterface& table,
                       const TGridRect& oldSelection)
{
    const TGridRect selection = grid.Selection();
    if (selection == oldSelection)
        return;
    if (selection.Left == selection.Right && selection.Top == selection.Bottom) {
        // This cell alone, whatever was selected before.
        Announce(table.cellAt(selection.Top, selection.Left), QAccessible::Selection);
        return;
    }
    // Cell by cell only while that stays cheap; a whole column of a large
    // table is announced as one change.
    const std::vector<TGridRect> added = Without(selection, oldSelection);
    const std::vector<TGridRect> removed = Without(oldSelection, selection);
    // Extending a selection of rows 1 to 3 in one column to row 4 adds one cell and removes none,
    // so one SelectionAdd goes out. Above the limit only the SelectionWithin below is sent; it
    // follows in both cases.
    if (CellCount(added) + CellCount(removed) <= StringGridAccessible::ListedCells) {
        AnnounceEach(table, removed, QAccessible::SelectionRemove);
        AnnounceEach(table, added, QAccessible::SelectionAdd);
    }
    QAccessibleEvent within(&grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

void AnnounceModelChange(TStringGrid& grid, QAccessibleTableModelChangeEvent& change)
{
    QAccessibleTableInterface* table = ListenedTable(grid);
    if (!table)
        return;
    // Sent before the current cell is fetched, as Qt also hands the change to the grid's table
    // interface; a cell fetched earlier could belong to the table as it was.
    QAccessible::updateAccessibility(&change);
    // Its cells were made anew.
    AnnounceCurrentCell(grid, *table);
}

void AnnounceRows(TStringGrid& grid, QAccessibleTableModelChangeEvent::ModelChangeType type,
                  int row, int count)
{
    QAccessibleTableModelChangeEvent change(&grid, type);
    change.setFirstRow(row);
    // The last row is inclusive: 3 rows from row 5 are rows 5 to 7.
    change.setLastRow(row + count - 1);
    change.setFirstColumn(0);
    change.setLastColumn(grid.ColCount() - 1);
    AnnounceModelChange(grid, change);
}

} // namespace

namespace GridAnnouncements {

void SelectionChanged(TStringGrid& grid, TGridCoord oldCurrent, const TGridRect& oldSelection)
{
    QAccessibleTableInterface* table = ListenedTable(grid);
    if (!table)
        return;
    AnnounceSelection(grid, *table, oldSelection);
    // When only the extent of the selection changed, the current cell is not announced again.
    if (oldCurrent != TGridCoord{grid.Col(), grid.Row()})
        AnnounceCurrentCell(grid, *table);
}

void FocusIn(TStringGrid& grid)
{
    // Qt announces the grid itself as focused once it has handled the
    // focus-in: the current cell's announcement must come after that one.
    QMetaObject::invokeMethod(
        &grid,
        [&grid] {
            // Whether anyone listens and whether the grid still has the focus is tested when the
            // call runs, not when it is queued. The grid is also the call's context object, so Qt
            // drops the call if the grid is destroyed first, and the captured reference is not
            // used.
            if (QAccessibleTableInterface* table = ListenedTable(grid))
                AnnounceCurrentCell(grid, *table);
        },
        Qt::QueuedConnection);
}

void CellsChanged(TStringGrid& grid, const TGridRect& cells)
{
    if (!ListenedTable(grid))
        return;
    // Sent directly and not through AnnounceModelChange: new contents leave the current cell where
    // it is, so its focus is not repeated.
    QAccessibleTableModelChangeEvent change(&grid, QAccessibleTableModelChangeEvent::DataChanged);
    change.setFirstRow(cells.Top);
    change.setLastRow(cells.Bottom);
    change.setFirstColumn(cells.Left);
    change.setLastColumn(cells.Right);
    QAccessible::updateAccessibility(&change);
}

void Reset(TStringGrid& grid)
{
    // Names no rows or columns, since the whole table counts as new.
    QAccessibleTableModelChangeEvent change(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    AnnounceModelChange(grid, change);
}

void RowsInserted(TStringGrid& grid, int row, int count)
{
    AnnounceRows(grid, QAccessibleTableModelChangeEvent::RowsInserted, row, count);
}

void RowsRemoved(TStringGrid& grid, int row, int count)
{
    AnnounceRows(grid, QAccessibleTableModelChangeEvent::RowsRemoved, row, count);
}

} // namespace GridAnnouncements
