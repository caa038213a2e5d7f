/*
 * Each edit goes to the grid data first; the cells it wrote are then merged into one bounding
 * rectangle, which also takes in untouched cells lying between two distant writes. Setting the
 * table's size, inserting rows and removing them leave that rectangle alone. TakeChangedCells
 * hands it over and begins again with none.
 */
#include "TrackedCells.h"

#include <algorithm>
#include <utility>

TrackedCells::TrackedCells(int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_data(colCount, rowCount, fixedCols, fixedRows)
{
}

void TrackedCells::SetColCount(int count)
{
    m_data.SetColCount(count);
}

void TrackedCells::SetRowCount(int count)
{
    m_data.SetRowCount(count);
}

void TrackedCells::SetFixedCols(int count)
{
    m_data.SetFixedCols(count);
}

void TrackedCells::SetFixedRows(int count)
{
    m_data.SetFixedRows(count);
}

void TrackedCells::SetCells(int col, int row, std::string_view text)
{
    m_data.SetCell(col, row, text);
    Widen(col, col, row);
}

void TrackedCells::SetRowCells(int row, std::span<const CellText> cells)
{
    m_data.SetRowCells(row, cells);
    for (const CellText& cell : cells)
        Widen(cell.Col, cell.Col, row);
}

void TrackedCells::AssignRow(int row, std::span<const std::string_view> cells)
{
    m_data.AssignRow(row, cells);
    Widen(0, m_data.ColCount() - 1, row);
}

void TrackedCells::AssignRows(int firstRow, std::vector<GridRow> rows,
                              std::shared_ptr<const void> bytes)
{
    // Counted now because the vector is moved from in the next step.
    const int count = static_cast<int>(rows.size());
    m_data.AssignRows(firstRow, std::move(rows), std::move(bytes));
    if (count > 0) {
        Widen(0, m_data.ColCount() - 1, firstRow);
        // The first and last row span the block. The end is clamped to the table, so 5 rows
        // assigned at row 8 of a 10-row table mark rows 8 and 9.
        Widen(0, m_data.ColCount() - 1, std::min(firstRow + count, m_data.RowCount()) - 1);
    }
}

void TrackedCells::NumberRows(int firstRow)
{
    m_data.NumberRows(firstRow);
    if (firstRow < m_data.RowCount()) {
        // Column 0 alone is marked, from row 0 on when firstRow is negative.
        Widen(0, 0, std::max(firstRow, 0));
        Widen(0, 0, m_data.RowCount() - 1);
    }
}

void TrackedCells::InsertRows(int row, RowBlock rows)
{
    m_data.InsertRows(row, std::move(rows));
}

RowBlock TrackedCells::RemoveRows(int row, int count)
{
    return m_data.RemoveRows(row, count);
}

void TrackedCells::ClearCells()
{
    m_data.ClearCells();
    // The whole table takes the place of whatever block was noted before.
    m_changed = TGridRect{0, 0, m_data.ColCount() - 1, m_data.RowCount() - 1};
}

std::optional<TGridRect> TrackedCells::TakeChangedCells()
{
    return std::exchange(m_changed, std::nullopt);
}

void TrackedCells::Widen(int left, int right, int row)
{
    if (!m_changed) {
        m_changed = TGridRect{left, row, right, row};
        return;
    }
    m_changed->Left = std::min(m_changed->Left, left);
    m_changed->Right = std::max(m_changed->Right, right);
    m_changed->Top = std::min(m_changed->Top, row);
    m_changed->Bottom = std::max(m_changed->Bottom, row);
}
