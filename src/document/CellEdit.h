#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "TableView.h"

#include <string_view>
#include <vector>

class CellFinder;
class SelectionModification;

// The kinds of edit that change cells; each names its step in the history.
enum class CellChangeKind { EditCell, Modify, Paste, Delete, Replace };

// One edit of cells, whatever command made it: the cells it changes with
// their old and new bytes, the block it worked on (selected when the step is
// undone or redone) and how many of the values given it could write. Cells
// and the block's top and bottom rows are table rows, whatever view the edit
// was made in.
struct CellEdit {
    CellChangeKind kind = CellChangeKind::EditCell;
    CellChanges changes;
    TGridRect area;
    long long written = 0;
    long long total = 0;
};

// The edits of each command over the cells as a view shows them now:
// columns, rows and selections are those of the view.
namespace CellEdits {

// One cell gets text.
CellEdit EditCell(const TableView& cells, int col, int row, std::string_view text);
// The rows of values from the selection's top-left non-fixed cell on (one
// single value fills the selection); values beyond the grid are not written.
CellEdit Paste(const TableView& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows);
// Every non-fixed cell of the selection becomes empty.
CellEdit Delete(const TableView& cells, const TGridRect& selection);
// The numeric cells of the selection get their computed texts; written
// counts the numeric cells, total every cell visited.
CellEdit Modify(const TableView& cells, const TGridRect& selection,
                const SelectionModification& modification);
// Every match of the finder in the block's cells, fixed ones too but not row
// 0 and column 0, becomes the replacement; written counts the cells changed.
CellEdit Replace(const TableView& cells, const TGridRect& block, const CellFinder& finder,
                 std::string_view replacement);

} // namespace CellEdits
