#pragma once

#include "GridData.h"
#include "GridTypes.h"
#include "RowOrder.h"

#include <string_view>
#include <vector>

// A table as a view shows it: its header rows, then the data rows of a
// RowOrder. Rows are counted as shown; the cells are the table's own, so a
// shown row's column 0 keeps the number it has in the file. Commands that
// work on what the user sees read through a view and write to the table
// rows it names.
class TableView {
public:
    // The table in file order: shown rows are table rows. Implicit, as a
    // table in file order is its own view.
    TableView(const GridData& data) : m_data(&data) {}
    // Both must outlive the view, which follows their changes.
    TableView(const GridData& data, const RowOrder& order) : m_data(&data), m_order(&order) {}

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
