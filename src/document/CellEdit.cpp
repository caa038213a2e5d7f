#include "CellEdit.h"

#include "BlockEdits.h"
#include "GridData.h"
#include "SelectionModification.h"

#include <algorithm>
#include <utility>

namespace CellEdits {

CellEdit EditCell(const GridData& cells, int col, int row, std::string_view text)
{
    CellEdit edit{CellChangeKind::EditCell, {}, {col, row, col, row}, 1, 1};
    edit.changes.Add(col, row, cells.Cell(col, row), text);
    return edit;
}

CellEdit Paste(const GridData& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows)
{
    BlockEdits::Paste paste = BlockEdits::PasteRows(cells, selection, rows);
    return {CellChangeKind::Paste, std::move(paste.changes), paste.area, paste.written,
            paste.total};
}

CellEdit Delete(const GridData& cells, const TGridRect& selection)
{
    CellEdit edit{CellChangeKind::Delete, {}, {}, 0, 0};
    edit.changes = BlockEdits::Clear(cells, selection, edit.area);
    const TGridRect& area = edit.area;
    edit.written = edit.total = static_cast<long long>(std::max(area.Right - area.Left + 1, 0)) *
                                std::max(area.Bottom - area.Top + 1, 0);
    return edit;
}

CellEdit Modify(const GridData& cells, const TGridRect& selection,
                const SelectionModification& modification)
{
    return {CellChangeKind::Modify, modification.Changes(cells), selection,
            modification.ModifiedCount(), modification.VisitedCount()};
}

} // namespace CellEdits
