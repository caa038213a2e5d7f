/*
 * The overrides write through PlainGrid first and then stretch one bounding rectangle, m_changed.
 * TakeChangedCells hands it over and empties it. It may cover cells that were not written: writes
 * at column 2, row 5 and column 4, row 1 give columns 2 to 4, rows 1 to 5.
 */
#include "TrackedCells.h"

#include <algorithm>
#include <utility>

void TrackedCells::SetCells(int col, int row, std::string_view text)
{
    PlainGrid::SetCells(col, row, text);
    Widen(col, col, row);
}

void TrackedCells::SetRowCells(int row, std::span<const CellText> cells)
{
    PlainGrid::SetRowCells(row, cells);
    for (const CellText& cell : cells)
        Widen(cell.Col, cell.Col, row);
}

void TrackedCells::AssignRow(int row, std::span<const std::string_view> cells)
{
    PlainGrid::AssignRow(row, cells);
    Widen(0, Data().ColCount() - 1, row);
}

void TrackedCells::AssignRows(int firstRow, std::vector<GridRow> rows,
                              std::shared_ptr<const void> bytes)
{
    const int count = static_cast<int>(rows.size());
    PlainGrid::AssignRows(firstRow, std::move(rows), std::move(bytes));
    if (count > 0) {
        Widen(0, Data().ColCount() - 1, firstRow);
        // Touching the first and last row covers those between. The end is cut to the grid: 5 rows
        // from row 8 in a grid of 10 give rows 8 and 9.
        Widen(0, Data().ColCount() - 1, std::min(firstRow + count, Data().RowCount()) - 1);
    }
}

void TrackedCells::NumberRows(int firstRow)
{
    PlainGrid::NumberRows(firstRow);
    if (firstRow < Data().RowCount()) {
        Widen(0, 0, std::max(firstRow, 0));
        Widen(0, 0, Data().RowCount() - 1);
    }
}

void TrackedCells::ClearCells()
{
    MutableData().ClearCells();
    // Set outright, with no need to widen: the block is now the whole grid.
    m_changed = TGridRect{0, 0, Data().ColCount() - 1, Data().RowCount() - 1};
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
