/*
 * Holds cells for tests and tells the attached grid about the changes made to them. ShowIn has to
 * run before the changing methods, which use m_grid without a null check. Counts, cell texts and
 * whole rows take different paths, because the grid has separate notices for them.
 */
#include "ShownCells.h"

#include "TStringGrid.h"

#include <algorithm>
#include <utility>

ShownCells::ShownCells(int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_data(colCount, rowCount, fixedCols, fixedRows)
{
}

void ShownCells::ShowIn(TStringGrid& grid)
{
    m_grid = &grid;
    grid.ShowData(m_data);
}

template <typename Change> void ShownCells::ChangeCounts(Change change)
{
    // All four counts are kept, so the way back does not depend on which one change() touches.
    const int colCount = m_data.ColCount();
    const int rowCount = m_data.RowCount();
    const int fixedCols = m_data.FixedCols();
    const int fixedRows = m_data.FixedRows();
    change();
    try {
        m_grid->DataReset();
    }
    catch (...) {
        m_data.SetColCount(colCount);
        m_data.SetRowCount(rowCount);
        m_data.SetFixedCols(fixedCols);
        m_data.SetFixedRows(fixedRows);
        m_grid->DataReset();
        throw;
    }
}

void ShownCells::SetColCount(int count)
{
    ChangeCounts([&] { m_data.SetColCount(count); });
}

void ShownCells::SetRowCount(int count)
{
    ChangeCounts([&] { m_data.SetRowCount(count); });
}

void ShownCells::SetFixedCols(int count)
{
    if (m_data.SetFixedCols(count))
        m_grid->DataReset();
}

void ShownCells::SetFixedRows(int count)
{
    if (m_data.SetFixedRows(count))
        m_grid->DataReset();
}

void ShownCells::SetCells(int col, int row, std::string_view text)
{
    m_data.SetCell(col, row, text);
    m_grid->CellsChanged({col, row, col, row});
}

void ShownCells::SetRowCells(int row, std::span<const CellText> cells)
{
    if (cells.empty())
        return;
    m_data.SetRowCells(row, cells);
    // Does not rely on the order of the cells: columns 5, 2 and 7 give 2. An empty span would have
    // no element to point at, hence the return above.
    const auto leftmost =
        std::min_element(cells.begin(), cells.end(),
                         [](const CellText& a, const CellText& b) { return a.Col < b.Col; });
    m_grid->CellsChanged({leftmost->Col, row, leftmost->Col, row});
}

void ShownCells::InsertRows(int row, RowBlock rows)
{
    // Read before rows is moved from below.
    const int count = rows.Count();
    // In a grid of five rows, row 9 becomes 5; data and grid get the same index.
    const int at = std::clamp(row, 0, m_data.RowCount());
    m_data.InsertRows(at, std::move(rows));
    m_grid->RowsInserted(at, count);
}

RowBlock ShownCells::RemoveRows(int row, int count)
{
    RowBlock removed = m_data.RemoveRows(row, count);
    // The grid hears the number really removed, not the number asked for.
    if (!removed.IsEmpty())
        m_grid->RowsRemoved(row, removed.Count());
    return removed;
}
