#pragma once

#include "CellGrid.h"

// A CellGrid that only holds its data: a table read to compare or merge
// with, which no view shows, and the base of grids that note more.
class PlainGrid : public CellGrid {
public:
    PlainGrid(int colCount, int rowCount, int fixedCols, int fixedRows);

    const GridData& Data() const override { return m_data; }
    void SetColCount(int count) override;
    void SetRowCount(int count) override;
    void SetFixedCols(int count) override;
    void SetFixedRows(int count) override;
    void SetCells(int col, int row, std::string_view text) override;
    void SetRowCells(int row, std::span<const CellText> cells) override;
    void AssignRow(int row, std::span<const std::string_view> cells) override;
    void AssignRows(int firstRow, std::vector<GridRow> rows,
                    std::shared_ptr<const void> bytes) override;
    void NumberRows(int firstRow) override;
    void InsertRows(int row, RowBlock rows) override;
    RowBlock RemoveRows(int row, int count) override;

protected:
    GridData& MutableData() { return m_data; }

private:
    GridData m_data;
};
