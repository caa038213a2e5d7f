#pragma once

#include "GridRow.h"
#include "NumberTexts.h"
#include "RowBlock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The cells and counts of a string grid, with the grid's rules for them:
// fixed counts always stay below the matching count, and rows or columns
// added by raising a count start empty.
class GridData {
public:
    GridData(int colCount, int rowCount, int fixedCols, int fixedRows);

    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }

    // Lowering a count to or below its fixed count first lowers the fixed
    // count to the new count - 1.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Returns false, changing nothing, when count is negative or not below
    // the matching count.
    bool SetFixedCols(int count);
    bool SetFixedRows(int count);

    // Empty text for cells outside the grid. Reading a row's cells one
    // after the other, either way, walks a line it views once, as does
    // reading along the rows on a screen: the grid keeps where the last read
    // of each of the last few rows stood (so reads are for one thread only).
    std::string_view Cell(int col, int row) const;
    // The fields of lines that Cell() stepped over since the last load: the
    // work that its reads took.
    std::uint64_t FieldsWalked() const;
    void SetCell(int col, int row, std::string_view text);
    // Replaces several cells of one row (distinct columns) at once; cells
    // outside the grid are ignored.
    void SetRowCells(int row, std::span<const CellText> cells);
    // Replaces row `row`: cells[i] becomes column i, the rest empty.
    void AssignRow(int row, std::span<const std::string_view> cells);
    // Replaces the rows from firstRow on (those inside the grid), none of
    // them holding more cells than ColCount. Rows that view lines keep
    // `bytes`, the owner of those lines, alive until ClearCells.
    void AssignRows(int firstRow, std::vector<GridRow> rows, std::shared_ptr<const void> bytes);
    // Column 0 of the rows from firstRow on shows their numbers, counted
    // from 1, until a cell of column 0 is set; the rows' other cells stay as
    // they are, without being rebuilt.
    void NumberRows(int firstRow);
    // Puts the block's rows before row `row` (clamped to 0..RowCount) and
    // keeps their line owners; the rows are moved, never copied. Numbered
    // rows (see NumberRows) from there on show their new numbers at once.
    void InsertRows(int row, RowBlock block);
    // Takes rows [row, row + count) out of the grid, with the line owners
    // they may need. A removal that reaches outside the grid or would leave
    // no row below the fixed rows removes nothing.
    RowBlock RemoveRows(int row, int count);
    // Copies of rows [row, row + count) with all their cells, column 0 as
    // Cell() shows it only where the row has text of its own there.
    RowBlock CopyRows(int row, int count) const;
    // The row's own cells: a numbered row's column 0 is empty here, and
    // Cell() shows its number.
    const GridRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // Every stored cell of the row as Cell() gives it, column i at index i,
    // in one pass over the row.
    void RowCells(int row, std::vector<std::string_view>& cells) const;
    void ClearCells();

private:
    // Numbers the rows from `row` on whose column 0 holds no text of their own.
    void Renumber(int row);
    // Drops the places of the reads, whose lines may go.
    void ForgetLines();

    // Enough for the rows on any screen.
    static constexpr std::size_t RecentLineCount = 256;

    std::vector<GridRow> m_rows;
    // Row r's reads go through m_recentLines[r % RecentLineCount].
    mutable std::array<LineFields, RecentLineCount> m_recentLines;
    std::vector<std::shared_ptr<const void>> m_lineOwners;
    NumberTexts m_numbers;
    // The first row NumberRows numbered; -1 when it was not called.
    int m_numberedFrom = -1;
    int m_colCount;
    int m_rowCount;
    int m_fixedCols;
    int m_fixedRows;
};
