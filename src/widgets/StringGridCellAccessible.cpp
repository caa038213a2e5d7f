/*
 * Answers a screen reader's questions about one grid cell by reading the grid at the moment of
 * asking, so no copy of its text or state can go stale. Answers that depend on the cell check
 * isValid() first, because the grid may be gone or have shrunk since this object was made. The
 * header queries go through table() to the grid's own accessible object, whose CellsOf supplies
 * the neighbouring cells.
 */
#include "StringGridCellAccessible.h"

#include "StringGridAccessible.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <QWidget>
#include <QWindow>

StringGridCellAccessible::StringGridCellAccessible(TStringGrid* grid, int col, int row)
    : m_grid(grid), m_col(col), m_row(row)
{
}

bool StringGridCellAccessible::isValid() const
{
    // m_grid comes first: it turns null when the grid is destroyed, and the counts are read
    // through it.
    return m_grid && m_col < m_grid->ColCount() && m_row < m_grid->RowCount();
}

QWindow* StringGridCellAccessible::window() const
{
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* StringGridCellAccessible::parent() const
{
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
}

QAccessibleInterface* StringGridCellAccessible::table() const
{
    return parent();
}

QString StringGridCellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    return DecodeWin1252(m_grid->Cells(m_col, m_row));
}

QRect StringGridCellAccessible::rect() const
{
    if (!isValid())
        return {};
    const TRect cell = m_grid->CellRect(m_col, m_row);
    if (cell.IsEmpty())
        return {};
    return {m_grid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Top)),
            QSize(cell.Right - cell.Left, cell.Bottom - cell.Top)};
}

// Has no null check of its own, so callers test isValid() first.
bool StringGridCellAccessible::IsFixedRow() const
{
    return m_row < m_grid->FixedRows();
}

bool StringGridCellAccessible::IsFixedCol() const
{
    return m_col < m_grid->FixedCols();
}

QAccessible::Role StringGridCellAccessible::role() const
{
    if (!isValid())
        return QAccessible::Cell;
    // Rows are tested before columns, so a corner cell, fixed both ways, counts as a column
    // header.
    if (IsFixedRow())
        return QAccessible::ColumnHeader;
    if (IsFixedCol())
        return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State StringGridCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_grid->isVisible();
    state.offscreen = m_grid->CellRect(m_col, m_row).IsEmpty();
    // Only data cells can be current or selected.
    if (IsFixedRow() || IsFixedCol())
        return state;
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    state.focused = m_grid->hasFocus() && m_grid->Col() == m_col && m_grid->Row() == m_row;
    return state;
}

void* StringGridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The class has two bases, so the cast is needed to return the address of the table-cell part;
    // a bare this could point at the other base.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool StringGridCellAccessible::isSelected() const
{
    return isValid() && m_grid->Selection().Contains(m_col, m_row);
}

QList<QAccessibleInterface*> StringGridCellAccessible::columnHeaderCells() const
{
    auto* grid = dynamic_cast<StringGridAccessible*>(table());
    if (!grid || !isValid() || IsFixedRow())
        return {};
    // With 2 fixed rows, cell (3, 5) asks for the block {3, 0, 3, 1}: its own column in rows 0 and
    // 1.
    return grid->CellsOf({m_col, 0, m_col, m_grid->FixedRows() - 1});
}

QList<QAccessibleInterface*> StringGridCellAccessible::rowHeaderCells() const
{
    auto* grid = dynamic_cast<StringGridAccessible*>(table());
    if (!grid || !isValid() || IsFixedCol())
        return {};
    return grid->CellsOf({0, m_row, m_grid->FixedCols() - 1, m_row});
}
