/*
 * Gathers the writes of one step into a list of changes that give the same table when made again
 * in order. Begin opens a change, the notifications fill it, and Finish hands the list over and
 * closes it. Notifications that come while no change is open are ignored.
 */
#include "TableChangeRecorder.h"

#include "GridData.h"

#include <algorithm>
#include <utility>

void TableChangeRecorder::Begin(int kind, const TGridRect& area)
{
    // Whatever an earlier step left unfinished is dropped.
    m_done.clear();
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
    TableChange& change = ChangeForRows();
    change.rows = TableChange::Rows::Insert;
    change.row = row;
    std::vector<std::string_view> texts;
    for (int inserted = row; inserted < row + count; ++inserted) {
        // The texts are read from the table, so it must already hold the new rows.
        cells.Row(inserted).Cells(texts);
        std::vector<std::string>& kept = change.insertedRows.emplace_back();
        // Column 0 shows the row's number, which the table makes itself.
        for (std::size_t col = 1; col < texts.size(); ++col)
            kept.emplace_back(texts[col]);
    }
    // Cells noted earlier take their places after the insertion: with 2 rows inserted at 5, a cell
    // in row 6 goes to row 8.
    for (TableChange::Cell& cell : change.cells) {
        if (cell.row >= row)
            cell.row += count;
    }
}

void TableChangeRecorder::RowsRemoved(int row, int count)
{
    if (!m_change)
        return;
    TableChange& change = ChangeForRows();
    change.rows = TableChange::Rows::Remove;
    change.row = row;
    change.count = count;
    // Dropping comes before moving: with rows 5 and 6 removed, a cell in row 7 moves to 5 and
    // would be dropped if the order were turned round.
    std::erase_if(change.cells, [row, count](const TableChange::Cell& cell) {
        return cell.row >= row && cell.row < row + count;
    });
    for (TableChange::Cell& cell : change.cells) {
        if (cell.row >= row + count)
            cell.row -= count;
    }
}

TableChange& TableChangeRecorder::ChangeForRows()
{
    // What was noted so far came before these rows: made again first, and
    // then these rows, it gives the same table.
    if (m_change->rows != TableChange::Rows::None) {
        TableChange next;
        next.kind = m_change->kind;
        next.area = m_change->area;
        // The full change keeps its cells, and m_change goes on empty with the same kind and area.
        m_done.push_back(std::exchange(*m_change, std::move(next)));
    }
    return *m_change;
}

std::vector<TableChange> TableChangeRecorder::Finish()
{
    std::vector<TableChange> changes = std::exchange(m_done, {});
    if (const std::optional<TableChange> last = std::exchange(m_change, std::nullopt);
        last && !last->IsEmpty())
        changes.push_back(*last);
    return changes;
}
