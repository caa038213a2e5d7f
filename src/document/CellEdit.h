#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "RowBlock.h"

#include <string_view>
#include <vector>

class GridData;
class SelectionModification;

// The kinds of edit that change cells; each names its step in the history.
enum class CellChangeKind {
    EditCell,
    Modify,
    Paste,
    Delete,
    InsertRow,
    DuplicateRow,
    DeleteRows,
    Cut
};

// The whole rows an edit inserts or removes, as one block at one place. The
// edit's cell changes are at the places the rows have after it.
struct RowChange {
    enum class Kind { None, Insert, Remove };
    Kind kind = Kind::None;
    int row = 0;   // the first row inserted or removed
    int count = 0; // rows removed; an insertion inserts `rows`
    RowBlock rows;

    int Count() const { return kind == Kind::Insert ? rows.Count() : count; }
};

// One edit of the table, whatever command made it: the rows it inserts or
// removes, the cells it changes with their old and new bytes, the block it
// worked on (selected when the step is undone or redone) and how many of
// the values given it could write.
struct CellEdit {
    CellChangeKind kind = CellChangeKind::EditCell;
    CellChanges changes;
    RowChange rowChange;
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
// Delete as the second half of a cut.
CellEdit Cut(const GridData& cells, const TGridRect& selection);
// The numeric cells of the selection get their computed texts; written
// counts the numeric cells, total every cell visited.
CellEdit Modify(const GridData& cells, const TGridRect& selection,
                const SelectionModification& modification);

// The row edits work on the selection's rows, and on none unless they are
// all data rows: they change nothing then.
// As many empty rows as the selection has, before its first row.
CellEdit InsertRows(const GridData& cells, const TGridRect& selection);
// Copies of the selection's rows, all cells, after its last row; the area is
// the copies.
CellEdit DuplicateRows(const GridData& cells, const TGridRect& selection);
// Removes the selection's rows; never the last data row.
CellEdit DeleteRows(const GridData& cells, const TGridRect& selection);

} // namespace CellEdits
