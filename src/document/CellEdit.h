#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "PasteByNames.h"
#include "RowBlock.h"
#include "ShownTable.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class CellFinder;
class SelectionModification;
struct TableChange;

// The kinds of edit that change cells; each names its step in the history.
enum class CellChangeKind {
    EditCell,
    Modify,
    Paste,
    Delete,
    InsertRow,
    DuplicateRow,
    DeleteRows,
    Cut,
    Replace,
    RevertToOriginal,
    RestoreRemovedRows,
    Merge,
    TakeTheirs,
    KeepMine,
    PasteByNames // the last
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
// the values given it could write. Cells and the block's top and bottom
// rows are table rows, whatever view the edit was made in.
struct CellEdit {
    CellChangeKind kind = CellChangeKind::EditCell;
    CellChanges changes;
    RowChange rowChange;
    // Rows at further places, after rowChange, each at the places the rows
    // have after the ones before it.
    std::vector<RowChange> laterRowChanges;
    TGridRect area;
    long long written = 0;
    long long total = 0;
    // What the edit changes beside the cells (a merge's conflicts): called
    // with New once the step's rows and cells are done, with Old once they
    // are undone.
    std::function<void(CellChanges::Side)> sideEffect;
};

// The edits of each command over the cells as a view shows them now:
// columns, rows and selections are those of the view.
namespace CellEdits {

// One cell gets text.
CellEdit EditCell(const ShownTable& cells, int col, int row, std::string_view text);
// The rows of values from the selection's top-left non-fixed cell on (one
// single value fills the selection); rows of values past the last row go
// into rows added for them, in file order only: a filtered or sorted view
// leaves them out, as it does values past the last column.
CellEdit Paste(const ShownTable& cells, const TGridRect& selection,
               const std::vector<std::vector<std::string_view>>& rows);
// The cells of a Paste by Names, with the rows it adds at the table's end.
CellEdit NamedPaste(const ShownTable& cells, PasteByNames::Result paste);
// Every non-fixed cell of the selection becomes empty.
CellEdit Delete(const ShownTable& cells, const TGridRect& selection);
// Delete as the second half of a cut.
CellEdit Cut(const ShownTable& cells, const TGridRect& selection);
// The numeric cells of the selection get their computed texts; written
// counts the numeric cells, total every cell visited.
CellEdit Modify(const ShownTable& cells, const TGridRect& selection,
                const SelectionModification& modification);
// Every match of the finder in the block's cells, fixed ones too but not row
// 0 and column 0, becomes the replacement; written counts the cells changed.
CellEdit Replace(const ShownTable& cells, const TGridRect& block, const CellFinder& finder,
                 std::string_view replacement);

// The row edits work on the selection's rows of the table in file order,
// and on none unless they are all data rows: they change nothing then.
// As many empty rows as the selection has, before its first row.
CellEdit InsertRows(const GridData& cells, const TGridRect& selection);
// As many empty rows as the selection has, after its last row; the area is
// the new rows.
CellEdit InsertRowsBelow(const GridData& cells, const TGridRect& selection);
// Copies of the selection's rows, all cells, after its last row; the area is
// the copies.
CellEdit DuplicateRows(const GridData& cells, const TGridRect& selection);
// Removes the selection's rows; never the last data row.
CellEdit DeleteRows(const GridData& cells, const TGridRect& selection);

// A change kept by a recovery journal, made again over the cells as they
// are; nullopt when it does not fit them (rows or cells beyond the table,
// or in the row and column of numbers).
std::optional<CellEdit> Recovered(const GridData& cells, const TableChange& change);

} // namespace CellEdits
