#pragma once

#include "GridData.h"
#include "GridTypes.h"
#include "RowOrder.h"

#include <span>
#include <string_view>
#include <vector>

// Where the rows of a block are shown now: together, or apart, or some or
// all of them not at all.
struct ShownBlock {
    // The block's shown rows when they stand side by side (Together), else
    // the first of them; with none shown, the nearest row that is.
    TGridRect Area;
    bool Together = true;
    int ShownRows = 0;
    int HiddenRows = 0;
};

// A table as a view shows it: its header rows, then the data rows of a
// RowOrder. Rows are counted as shown; the cells are the table's own, so a
// shown row's column 0 keeps the number it has in the file. Commands that
// work on what the user sees read through a view and write to the table
// rows it names.
class ShownTable {
public:
    // The table in file order: shown rows are table rows. Implicit, as a
    // table in file order is its own view.
    ShownTable(const GridData& data) : m_data(&data) {}
    // Both must outlive the view, which follows their changes.
    ShownTable(const GridData& data, const RowOrder& order) : m_data(&data), m_order(&order) {}

    const GridData& Data() const { return *m_data; }
    bool IsFileOrder() const { return m_order == nullptr || m_order->IsFileOrder(); }

    int ColCount() const { return m_data->ColCount(); }
    int RowCount() const;
    int FixedCols() const { return m_data->FixedCols(); }
    int FixedRows() const { return m_data->FixedRows(); }

    // The table row shown as row `row`, which must be below RowCount().
    int TableRow(int row) const;
    // The row that shows the table row; -1 when it is not shown.
    int ShownRow(int tableRow) const;
    // The block with its top and bottom rows as table rows, and back. A
    // corner whose table row is not shown goes to the nearest shown row
    // after it (or the last one).
    TGridRect TableArea(const TGridRect& shown) const;
    TGridRect ShownArea(const TGridRect& table) const;
    // The table rows of a block of this view (its top and bottom given as
    // table rows), in the order shown; empty in file order, where they are
    // the rows from its top to its bottom.
    std::vector<int> BlockRows(const TGridRect& table) const;
    // Where a block is shown now: its columns and, as BlockRows gave them
    // when it was made, its rows.
    ShownBlock ShownBlockOf(const TGridRect& table, std::span<const int> rows) const;

    // Empty text for cells outside the view.
    std::string_view Cell(int col, int row) const;
    const GridRow& Row(int row) const { return m_data->Row(TableRow(row)); }
    // No cells for a row outside the view.
    void RowCells(int row, std::vector<std::string_view>& cells) const;

private:
    // A corner's table row as a shown row, never -1.
    int NearestShownRow(int tableRow) const;

    const GridData* m_data;
    const RowOrder* m_order = nullptr;
};
