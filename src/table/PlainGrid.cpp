/*
 * Carries out the grid's edits by handing each one to the single GridData member, adding no checks
 * or notifications of its own. A derived class that overrides an edit has to call the version
 * here, or go through MutableData, for the change to reach the data.
 */
#include "PlainGrid.h"

#include <utility>

PlainGrid::PlainGrid(int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_data(colCount, rowCount, fixedCols, fixedRows)
{
}

void PlainGrid::SetColCount(int count)
{
    m_data.SetColCount(count);
}

void PlainGrid::SetRowCount(int count)
{
    m_data.SetRowCount(count);
}

void PlainGrid::SetFixedCols(int count)
{
    m_data.SetFixedCols(count);
}

void PlainGrid::SetFixedRows(int count)
{
    m_data.SetFixedRows(count);
}

void PlainGrid::SetCells(int col, int row, std::string_view text)
{
    m_data.SetCell(col, row, text);
}

void PlainGrid::SetRowCells(int row, std::span<const CellText> cells)
{
    m_data.SetRowCells(row, cells);
}

void PlainGrid::AssignRow(int row, std::span<const std::string_view> cells)
{
    m_data.AssignRow(row, cells);
}

void PlainGrid::AssignRows(int firstRow, std::vector<GridRow> rows,
                           std::shared_ptr<const void> bytes)
{
    // Moving hands over the row vector and the shared hold on bytes without copying the rows.
    m_data.AssignRows(firstRow, std::move(rows), std::move(bytes));
}

void PlainGrid::NumberRows(int firstRow)
{
    m_data.NumberRows(firstRow);
}

void PlainGrid::InsertRows(int row, RowBlock rows)
{
    m_data.InsertRows(row, std::move(rows));
}

RowBlock PlainGrid::RemoveRows(int row, int count)
{
    return m_data.RemoveRows(row, count);
}
