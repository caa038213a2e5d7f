/*
 * Translates between row numbers as shown and row numbers in the table, and reads cells through
 * that translation. In file order the two numberings agree, and m_order may be null, so it is used
 * only once IsFileOrder() has returned false. Otherwise the fixed rows map to themselves and the
 * entries of the order follow them.
 */
#include "TableView.h"

#include <algorithm>

int TableView::RowCount() const
{
    if (IsFileOrder())
        return m_data->RowCount();
    return m_data->FixedRows() + m_order->Count();
}

int TableView::TableRow(int row) const
{
    if (IsFileOrder() || row < m_data->FixedRows())
        return row;
    // With 2 fixed rows, shown row 5 is entry 3 of the order.
    return m_order->TableRow(row - m_data->FixedRows());
}

int TableView::ShownRow(int tableRow) const
{
    if (IsFileOrder() || tableRow < m_data->FixedRows())
        return tableRow < m_data->RowCount() ? tableRow : -1;
    const int index = m_order->IndexOf(tableRow);
    return index < 0 ? -1 : m_data->FixedRows() + index;
}

std::string_view TableView::Cell(int col, int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return m_data->Cell(col, TableRow(row));
}

void TableView::RowCells(int row, std::vector<std::string_view>& cells) const
{
    if (row < 0 || row >= RowCount()) {
        cells.clear();
        return;
    }
    m_data->RowCells(TableRow(row), cells);
}

TGridRect TableView::TableArea(const TGridRect& shown) const
{
    const auto tableRow = [this](int row) {
        return row >= 0 && row < RowCount() ? TableRow(row) : row;
    };
    return {shown.Left, tableRow(shown.Top), shown.Right, tableRow(shown.Bottom)};
}

TGridRect TableView::ShownArea(const TGridRect& table) const
{
    const int top = NearestShownRow(table.Top);
    const int bottom = NearestShownRow(table.Bottom);
    // The order may show the block's bottom table row above its top one, so the corners are sorted
    // again.
    return {table.Left, std::min(top, bottom), table.Right, std::max(top, bottom)};
}

int TableView::NearestShownRow(int tableRow) const
{
    if (IsFileOrder())
        return tableRow;
    for (int row = tableRow; row < m_data->RowCount(); ++row) {
        const int shown = ShownRow(row);
        if (shown >= 0)
            return shown;
    }
    // No row from tableRow on is shown, so the last shown row stands in.
    return RowCount() - 1;
}
