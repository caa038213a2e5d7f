/*
 * Implements the CellGrid operations by forwarding each one to a single GridData member. Nothing
 * is checked, repainted or reported here, so the outcome of a call is whatever GridData makes of
 * it.
 */
#include "MemoryGrid.h"

#include <utility>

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

void MemoryGrid::AssignRows(int firstRow, std::vector<GridRow> rows,
                            std::shared_ptr<const void> bytes)
{
    // Both parameters arrive by value and are moved on, so the rows and the share in bytes pass to
    // the data without another copy.
    m_data.AssignRows(firstRow, std::move(rows), std::move(bytes));
}

void MemoryGrid::NumberRows(int firstRow)
{
    m_data.NumberRows(firstRow);
}

void MemoryGrid::InsertRows(int row, RowBlock rows)
{
    m_data.InsertRows(row, std::move(rows));
}

RowBlock MemoryGrid::RemoveRows(int row, int count)
{
    // The removed rows come back as a RowBlock, the type InsertRows takes.
    return m_data.RemoveRows(row, count);
}
