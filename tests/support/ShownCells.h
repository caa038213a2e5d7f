#pragma once

#include "GridData.h"

#include <span>
#include <string_view>

class TStringGrid;

// Cells kept in memory and shown in a string grid, changed the way the table
// document changes its own: the data first, then the grid is told what
// changed. Must outlive the grid it is shown in.
class ShownCells {
public:
    ShownCells(int colCount, int rowCount, int fixedCols, int fixedRows);

    const GridData& Data() const { return m_data; }
    void ShowIn(TStringGrid& grid);

    // Counts the grid cannot follow for want of memory are taken back, as the
    // document takes back a load that does not fit.
    void SetColCount(int count);
    void SetRowCount(int count);
    // A refused count changes nothing.
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    void SetCells(int col, int row, std::string_view text);
    void SetRowCells(int row, std::span<const CellText> cells);
    void InsertRows(int row, RowBlock rows);
    RowBlock RemoveRows(int row, int count);

private:
    template <typename Change> void ChangeCounts(Change change);

    GridData m_data;
    TStringGrid* m_grid = nullptr;
};
