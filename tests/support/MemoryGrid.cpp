#include "MemoryGrid.h"

MemoryGrid::MemoryGrid(int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_data(colCount, rowCount, fixedCols, fixedRows)
{
}

void MemoryGrid::SetColCount(int count)
{
    m_data.SetColCount(count);
}

void MemoryGrid::SetRowCount(int count)
{
    m_data.SetRowCount(count);
}

void MemoryGrid::SetFixedCols(int count)
{
    m_data.SetFixedCols(count);
}

void MemoryGrid::SetFixedRows(int count)
{
    m_data.SetFixedRows(count);
}

void MemoryGrid::SetCells(int col, int row, std::string_view text)
{
    m_data.SetCell(col, row, text);
}

void MemoryGrid::SetRowCells(int row, std::span<const CellText> cells)
{
    m_data.SetRowCells(row, cells);
}

void MemoryGrid::AssignRow(int row, std::span<const std::string_view> cells)
{
    m_data.AssignRow(row, cells);
}
