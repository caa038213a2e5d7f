#include "CellEdit.h"

#include "BlockEdits.h"
#include "CellFinder.h"
#include "SelectionModification.h"
#include "TableView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace CellEdits {

CellEdit EditCell(const TableView& cells, int col, int row, std::string_view text)
{
    CellEdit edit{CellChangeKind::EditCell, {}, cells.TableArea({col, row, col, row}), 1, 1};
    edit.changes.Add(col, cells.TableRow(row), cells.Cell(col, row), text);
    return edit;
}

CellEdit Paste(const TableView& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows)
{
    BlockEdits::Paste paste = BlockEdits::PasteRows(cells, selection, rows);
    return {CellChangeKind::Paste, std::move(paste.changes), cells.TableArea(paste.area),
            paste.written, paste.total};
}

CellEdit Delete(const TableView& cells, const TGridRect& selection)
{
    CellEdit edit{CellChangeKind::Delete, {}, {}, 0, 0};
    TGridRect area;
    edit.changes = BlockEdits::Clear(cells, selection, area);
    edit.area = cells.TableArea(area);
    edit.written = edit.total = static_cast<long long>(std::max(area.Right - area.Left + 1, 0)) *
                                std::max(area.Bottom - area.Top + 1, 0);
    return edit;
}

CellEdit Modify(const TableView& cells, const TGridRect& selection,
                const SelectionModification& modification)
{
    return {CellChangeKind::Modify, modification.Changes(cells.Data()), cells.TableArea(selection),
            modification.ModifiedCount(), modification.VisitedCount()};
}

CellEdit Replace(const TableView& cells, const TGridRect& block, const CellFinder& finder,
                 std::string_view replacement)
{
    // Row 0 and column 0 hold the numbers the editor shows, not the table's.
    const TGridRect area{std::max(block.Left, 1), std::max(block.Top, 1),
                         std::min(block.Right, cells.ColCount() - 1),
                         std::min(block.Bottom, cells.RowCount() - 1)};
    CellEdit edit{CellChangeKind::Replace, {}, cells.TableArea(area), 0, 0};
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

} // namespace CellEdits
