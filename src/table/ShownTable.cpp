/*
 * Translates between rows as a view shows them and rows of the table. Header rows map to
 * themselves, and the rows below them go through the RowOrder, whose indexes start at 0 after the
 * headers. Reads check the shown row against the view and then fetch the table's own cell, while
 * blocks have their corners or their single rows translated. In file order the translation falls
 * away.
 */
#include "ShownTable.h"

#include <algorithm>
#include <cstdlib>

int ShownTable::RowCount() const
{
    if (IsFileOrder())
        return m_data->RowCount();
    return m_data->FixedRows() + m_order->Count();
}

int ShownTable::TableRow(int row) const
{
    if (IsFileOrder() || row < m_data->FixedRows())
        return row;
    // With 1 header row, shown row 3 is entry 2 of the order.
    return m_order->TableRow(row - m_data->FixedRows());
}

int ShownTable::ShownRow(int tableRow) const
{
    // A row past the table's end gives -1 here too, so a caller need only test for a negative
    // result.
    if (IsFileOrder() || tableRow < m_data->FixedRows())
        return tableRow < m_data->RowCount() ? tableRow : -1;
    const int index = m_order->IndexOf(tableRow);
    return index < 0 ? -1 : m_data->FixedRows() + index;
}

std::string_view ShownTable::Cell(int col, int row) const
{
    // This test must come before TableRow, which takes only rows of the view.
    if (row < 0 || row >= RowCount())
        return {};
    return m_data->Cell(col, TableRow(row));
}

void ShownTable::RowCells(int row, std::vector<std::string_view>& cells) const
{
    if (row < 0 || row >= RowCount()) {
        cells.clear();
        return;
    }
    m_data->RowCells(TableRow(row), cells);
}

TGridRect ShownTable::TableArea(const TGridRect& shown) const
{
    const auto tableRow = [this](int row) {
        return row >= 0 && row < RowCount() ? TableRow(row) : row;
    };
    return {shown.Left, tableRow(shown.Top), shown.Right, tableRow(shown.Bottom)};
}

TGridRect ShownTable::ShownArea(const TGridRect& table) const
{
    // Sorting can turn a block upside down: corners shown at rows 7 and 3 give the area from 3 to
    // 7.
    const int top = NearestShownRow(table.Top);
    const int bottom = NearestShownRow(table.Bottom);
    return {table.Left, std::min(top, bottom), table.Right, std::max(top, bottom)};
}

std::vector<int> ShownTable::BlockRows(const TGridRect& table) const
{
    if (IsFileOrder())
        return {};
    const int top = ShownRow(table.Top);
    const int bottom = ShownRow(table.Bottom);
    if (top < 0 || bottom < 0)
        return {};
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(std::abs(bottom - top) + 1));
    for (int row = std::min(top, bottom); row <= std::max(top, bottom); ++row)
        rows.push_back(TableRow(row));
    return rows;
}

ShownBlock ShownTable::ShownBlockOf(const TGridRect& table, std::span<const int> rows) const
{
    const int rowCount =
        rows.empty() ? std::abs(table.Bottom - table.Top) + 1 : static_cast<int>(rows.size());
    if (rows.empty() && IsFileOrder())
        return {table, true, rowCount, 0};
    std::vector<int> shown;
    shown.reserve(static_cast<std::size_t>(rowCount));
    const auto show = [&](int tableRow) {
        if (const int row = ShownRow(tableRow); row >= 0)
            shown.push_back(row);
    };
    if (rows.empty()) {
        for (int row = std::min(table.Top, table.Bottom); row <= std::max(table.Top, table.Bottom);
             ++row)
            show(row);
    }
    else {
        std::ranges::for_each(rows, show);
    }
    ShownBlock block;
    block.ShownRows = static_cast<int>(shown.size());
    block.HiddenRows = rowCount - block.ShownRows;
    if (shown.empty()) {
        const int nearest = NearestShownRow(std::min(table.Top, table.Bottom));
        block.Area = {table.Left, nearest, table.Right, nearest};
        block.Together = false;
        return block;
    }
    std::ranges::sort(shown);
    // With distinct rows, 4, 5 and 6 span 6 - 4 + 1 = 3, which is their number, so they stand
    // together; 4 and 6 also span 3 but are only 2.
    block.Together = shown.back() - shown.front() + 1 == block.ShownRows;
    block.Area = {table.Left, shown.front(), table.Right,
                  block.Together ? shown.back() : shown.front()};
    return block;
}

int ShownTable::NearestShownRow(int tableRow) const
{
    if (IsFileOrder())
        return tableRow;
    // The search goes down in table order, not in shown order.
    for (int row = tableRow; row < m_data->RowCount(); ++row) {
        const int shown = ShownRow(row);
        if (shown >= 0)
            return shown;
    }
    return RowCount() - 1;
}
