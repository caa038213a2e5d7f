#pragma once

#include "CellChanges.h"
#include "GridTypes.h"

#include <string_view>
#include <vector>

class GridData;
class SelectionModification;

// The kinds of edit that change cells; each names its step in the history.
enum class CellChangeKind { EditCell, Modify, Paste, Delete };

// One edit of cells, whatever command made it: the cells it changes with
// their old and new bytes, the block it worked on (selected when the step is
// undone or redone) and how many of the values given it could write.
struct CellEdit {
    CellChangeKind kind = CellChangeKind::EditCell;
    CellChanges changes;
    TGridRect area;
    long long written = 0;
    long long total = 0;
};

// The edits of each command over the cells as they are now.
namespace CellEdits {

// One cell gets text.
CellEdit EditCell(const GridData& cells, int col, int row, std::string_view text);
// The rows of values from the selection's top-left non-fixed cell on (one
// single value fills the selection); values beyond the grid are not written.
CellEdit Paste(const GridData& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows);
// Every non-fixed cell of the selection becomes empty.
CellEdit Delete(const GridData& cells, const TGridRect& selection);
// The numeric cells of the selection get their computed texts; written
// counts the numeric cells, total every cell visited.
CellEdit Modify(const GridData& cells, const TGridRect& selection,
                const SelectionModification& modification);

} // namespace CellEdits
