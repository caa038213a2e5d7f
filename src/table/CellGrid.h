#pragma once

#include "GridData.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// A grid's cells and counts as the table rules change them. The table
// document's TrackedCells implements it and notes what changed; the tests'
// PlainGrid keeps plain data.
class CellGrid {
public:
    virtual ~CellGrid() = default;

    virtual const GridData& Data() const = 0;
    // The rules of GridData apply: fixed counts stay below the counts, and
    // a fixed count not below its count is refused.
    virtual void SetColCount(int count) = 0;
    virtual void SetRowCount(int count) = 0;
    virtual void SetFixedCols(int count) = 0;
    virtual void SetFixedRows(int count) = 0;
    virtual void SetCells(int col, int row, std::string_view text) = 0;
    // Several cells of one row (distinct columns) in one rebuild of the row.
    virtual void SetRowCells(int row, std::span<const CellText> cells) = 0;
    // Replaces a whole row: cells[i] becomes column i.
    virtual void AssignRow(int row, std::span<const std::string_view> cells) = 0;
    // Replaces the rows from firstRow on; see GridData::AssignRows.
    virtual void AssignRows(int firstRow, std::vector<GridRow> rows,
                            std::shared_ptr<const void> bytes) = 0;
    // Shows the numbers of the rows from firstRow on in column 0; see
    // GridData::NumberRows.
    virtual void NumberRows(int firstRow) = 0;
    // Whole rows in and out; see GridData::InsertRows and RemoveRows.
    virtual void InsertRows(int row, RowBlock rows) = 0;
    virtual RowBlock RemoveRows(int row, int count) = 0;
};
