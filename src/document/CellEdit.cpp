#include "CellEdit.h"

#include "BlockEdits.h"
#include "CellFinder.h"
#include "GridData.h"
#include "SelectionModification.h"
#include "TableChange.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace CellEdits {

namespace {

// The selection's rows, when they are all data rows of the grid.
std::optional<std::pair<int, int>> DataRows(const GridData& cells, const TGridRect& selection)
{
    if (selection.Top < cells.FixedRows() || selection.Bottom < selection.Top ||
        selection.Bottom >= cells.RowCount())
        return std::nullopt;
    // Bounds are inclusive: rows 5 to 7 give first row 5 and count 3.
    return std::pair{selection.Top, selection.Bottom - selection.Top + 1};
}

CellEdit RowEdit(CellChangeKind kind, RowChange::Kind rowKind, int row, int count, RowBlock rows,
                 const TGridRect& area)
{
    CellEdit edit;
    edit.kind = kind;
    edit.rowChange = {rowKind, row, count, std::move(rows)};
    edit.area = area;
    // Count() takes the size of the block for an insertion and the count for a removal, so callers
    // pass 0 as the count when they insert.
    edit.written = edit.total = edit.rowChange.Count();
    return edit;
}

} // namespace

CellEdit EditCell(const ShownTable& cells, int col, int row, std::string_view text)
{
    CellEdit edit;
    edit.area = cells.TableArea({col, row, col, row});
    edit.written = edit.total = 1;
    edit.changes.Add(col, cells.TableRow(row), cells.Cell(col, row), text);
    return edit;
}

CellEdit Paste(const ShownTable& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows)
{
    BlockEdits::Paste paste = BlockEdits::PasteRows(cells, selection, rows);
    CellEdit edit;
    edit.kind = CellChangeKind::Paste;
    edit.changes = std::move(paste.changes);
    if (paste.addedRows > 0) {
        edit.rowChange = {RowChange::Kind::Insert, cells.RowCount(), 0,
                          RowBlock::Empty(paste.addedRows)};
    }
    edit.area = cells.TableArea(paste.area);
    edit.written = paste.written;
    edit.total = paste.total;
    return edit;
}

CellEdit NamedPaste(const ShownTable& cells, PasteByNames::Result paste)
{
    CellEdit edit;
    edit.kind = CellChangeKind::PasteByNames;
    edit.changes = std::move(paste.changes);
    if (paste.addedRows > 0) {
        edit.rowChange = {RowChange::Kind::Insert, cells.Data().RowCount(), 0,
                          RowBlock::Empty(paste.addedRows)};
    }
    edit.area = paste.area;
    edit.written = paste.written;
    edit.total = paste.total;
    return edit;
}

CellEdit Delete(const ShownTable& cells, const TGridRect& selection)
{
    CellEdit edit;
    edit.kind = CellChangeKind::Delete;
    TGridRect area;
    edit.changes = BlockEdits::Clear(cells, selection, area);
    edit.area = cells.TableArea(area);
    edit.written = edit.total = static_cast<long long>(std::max(area.Right - area.Left + 1, 0)) *
                                std::max(area.Bottom - area.Top + 1, 0);
    return edit;
}

CellEdit Cut(const ShownTable& cells, const TGridRect& selection)
{
    CellEdit edit = Delete(cells, selection);
    edit.kind = CellChangeKind::Cut;
    return edit;
}

CellEdit Modify(const ShownTable& cells, const TGridRect& selection,
                const SelectionModification& modification)
{
    CellEdit edit;
    edit.kind = CellChangeKind::Modify;
    edit.changes = modification.Changes(cells.Data());
    edit.area = cells.TableArea(selection);
    edit.written = modification.ModifiedCount();
    edit.total = modification.VisitedCount();
    return edit;
}

CellEdit Replace(const ShownTable& cells, const TGridRect& block, const CellFinder& finder,
                 std::string_view replacement)
{
    // Row 0 and column 0 hold the numbers the editor shows, not the table's.
    const TGridRect area{std::max(block.Left, 1), std::max(block.Top, 1),
                         std::min(block.Right, cells.ColCount() - 1),
                         std::min(block.Bottom, cells.RowCount() - 1)};
    CellEdit edit;
    edit.kind = CellChangeKind::Replace;
    edit.area = cells.TableArea(area);
    // The changed cells are the block to show again, not all that was searched.
    std::optional<TGridRect> changed;
    std::vector<std::string_view> rowCells;
    std::string replaced;
    for (int row = area.Top; row <= area.Bottom; ++row) {
        // Most rows hold no match: one look at the whole row passes them.
        if (!finder.Contains(cells.Row(row).Text()))
            continue;
        cells.RowCells(row, rowCells);
        const int last = std::min(area.Right, static_cast<int>(rowCells.size()) - 1);
        for (int col = area.Left; col <= last; ++col) {
            const std::string_view text = rowCells[static_cast<std::size_t>(col)];
            if (!finder.Replace(text, replacement, replaced))
                continue;
            ++edit.total;
            const std::size_t before = edit.changes.Count();
            edit.changes.Add(col, cells.TableRow(row), text, replaced);
            if (edit.changes.Count() == before)
                continue;
            ++edit.written;
            if (!changed)
                changed = TGridRect{col, row, col, row};
            changed->Left = std::min(changed->Left, col);
            changed->Right = std::max(changed->Right, col);
            changed->Bottom = row;
        }
    }
    if (changed)
        edit.area = cells.TableArea(*changed);
    return edit;
}

CellEdit InsertRows(const GridData& cells, const TGridRect& selection)
{
    const auto rows = DataRows(cells, selection);
    if (!rows)
        return {};
    const auto [top, count] = *rows;
    // The empty rows take the places of the selected ones, so the selection itself is the area to
    // show.
    return RowEdit(CellChangeKind::InsertRow, RowChange::Kind::Insert, top, 0,
                   RowBlock::Empty(count), selection);
}

CellEdit InsertRowsBelow(const GridData& cells, const TGridRect& selection)
{
    const auto rows = DataRows(cells, selection);
    if (!rows)
        return {};
    const auto [top, count] = *rows;
    const int below = top + count;
    return RowEdit(CellChangeKind::InsertRow, RowChange::Kind::Insert, below, 0,
                   RowBlock::Empty(count),
                   {selection.Left, below, selection.Right, below + count - 1});
}

CellEdit DuplicateRows(const GridData& cells, const TGridRect& selection)
{
    const auto rows = DataRows(cells, selection);
    if (!rows)
        return {};
    const auto [top, count] = *rows;
    // With rows 5 to 7 selected, below is 8 and the copies fill rows 8 to 10.
    const int below = top + count;
    return RowEdit(CellChangeKind::DuplicateRow, RowChange::Kind::Insert, below, 0,
                   cells.CopyRows(top, count),
                   {selection.Left, below, selection.Right, below + count - 1});
}

CellEdit DeleteRows(const GridData& cells, const TGridRect& selection)
{
    // With one fixed row and four rows in all, two may go, as 4 - 2 = 2 is above 1; three may not,
    // as 4 - 3 = 1 is not.
    const auto rows = DataRows(cells, selection);
    // The grid keeps one data row at least.
    if (!rows || cells.RowCount() - rows->second <= cells.FixedRows())
        return {};
    const auto [top, count] = *rows;
    return RowEdit(CellChangeKind::DeleteRows, RowChange::Kind::Remove, top, count, {}, selection);
}

std::optional<CellEdit> Recovered(const GridData& cells, const TableChange& change)
{
    const int rowCount = cells.RowCount();
    CellEdit edit;
    edit.kind = static_cast<CellChangeKind>(
        std::clamp(change.kind, 0, static_cast<int>(CellChangeKind::PasteByNames)));
    edit.area = change.area;
    // Where the cell's text is once the rows are inserted or removed, and
    // before the cells are written.
    std::function<std::string_view(int col, int row)> oldText = [&cells](int col, int row) {
        return cells.Cell(col, row);
    };
    int rowsAfter = rowCount;
    switch (change.rows) {
    case TableChange::Rows::None:
        break;
    case TableChange::Rows::Insert: {
        const int count = static_cast<int>(change.insertedRows.size());
        if (change.row < 1 || change.row > rowCount || count == 0)
            return std::nullopt;
        RowBlock block = RowBlock::Empty(count);
        std::vector<std::string_view> texts;
        for (int i = 0; i < count; ++i) {
            const std::vector<std::string>& inserted =
                change.insertedRows[static_cast<std::size_t>(i)];
            if (inserted.size() >= static_cast<std::size_t>(cells.ColCount()))
                return std::nullopt;
            texts.assign(1, std::string_view());
            texts.insert(texts.end(), inserted.begin(), inserted.end());
            block.rows[static_cast<std::size_t>(i)].Assign(texts);
        }
        edit.rowChange = {RowChange::Kind::Insert, change.row, 0, std::move(block)};
        rowsAfter += count;
        oldText = [&cells, &change, count](int col, int row) -> std::string_view {
            if (row < change.row)
                return cells.Cell(col, row);
            if (row >= change.row + count)
                return cells.Cell(col, row - count);
            const std::vector<std::string>& inserted =
                change.insertedRows[static_cast<std::size_t>(row - change.row)];
            return static_cast<std::size_t>(col) <= inserted.size()
                       ? std::string_view(inserted[static_cast<std::size_t>(col - 1)])
                       : std::string_view();
        };
        break;
    }
    case TableChange::Rows::Remove:
        // The grid keeps one data row at least.
        if (change.row < 1 || change.count < 1 || change.count > rowCount - change.row ||
            rowCount - change.count <= cells.FixedRows())
            return std::nullopt;
        edit.rowChange = {RowChange::Kind::Remove, change.row, change.count, {}};
        rowsAfter -= change.count;
        oldText = [&cells, &change](int col, int row) {
            return cells.Cell(col, row < change.row ? row : row + change.count);
        };
        break;
    }
    for (const TableChange::Cell& cell : change.cells) {
        if (cell.col < 1 || cell.col >= cells.ColCount() || cell.row < 1 || cell.row >= rowsAfter)
            return std::nullopt;
        edit.changes.Add(cell.col, cell.row, oldText(cell.col, cell.row), cell.text);
    }
    edit.written = edit.total = static_cast<long long>(change.cells.size());
    return edit;
}

} // namespace CellEdits
