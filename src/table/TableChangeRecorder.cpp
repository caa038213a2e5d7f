#include "TableChangeRecorder.h"

#include "GridData.h"

#include <algorithm>
#include <utility>

void TableChangeRecorder::Begin(int kind, const TGridRect& area)
{
    m_change = TableChange{};
    m_change->kind = kind;
    m_change->area = area;
}

void TableChangeRecorder::CellsWritten(const CellChanges& changes, CellChanges::Side side)
{
    if (!m_change)
        return;
    m_change->cells.reserve(m_change->cells.size() + changes.Count());
    changes.ForEach(
        [this, side](int col, int row, std::string_view oldText, std::string_view newText) {
            m_change->cells.push_back(
                {col, row, std::string(side == CellChanges::Side::New ? newText : oldText)});
        });
}

void TableChangeRecorder::RowsInserted(const GridData& cells, int row, int count)
{
    if (!m_change)
        return;
    m_change->rows = TableChange::Rows::Insert;
    m_change->row = row;
    std::vector<std::string_view> texts;
    for (int inserted = row; inserted < row + count; ++inserted) {
        cells.Row(inserted).Cells(texts);
        std::vector<std::string>& kept = m_change->insertedRows.emplace_back();
        // Column 0 shows the row's number, which the table makes itself.
        for (std::size_t col = 1; col < texts.size(); ++col)
            kept.emplace_back(texts[col]);
    }
    for (TableChange::Cell& cell : m_change->cells) {
        if (cell.row >= row)
            cell.row += count;
    }
}

void TableChangeRecorder::RowsRemoved(int row, int count)
{
    if (!m_change)
        return;
    m_change->rows = TableChange::Rows::Remove;
    m_change->row = row;
    m_change->count = count;
    std::erase_if(m_change->cells, [row, count](const TableChange::Cell& cell) {
        return cell.row >= row && cell.row < row + count;
    });
    for (TableChange::Cell& cell : m_change->cells) {
        if (cell.row >= row + count)
            cell.row -= count;
    }
}

std::optional<TableChange> TableChangeRecorder::Finish()
{
    std::optional<TableChange> change = std::exchange(m_change, std::nullopt);
    if (change && change->IsEmpty())
        return std::nullopt;
    return change;
}
