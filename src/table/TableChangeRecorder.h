#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "TableChange.h"

#include <optional>
#include <vector>

class GridData;

// Notes what one step (an edit done, undone or redone) does to a table, as
// the writes come, and makes TableChanges of it: rows first, then the
// cells. An undo writes its cells before it takes rows out or puts them
// back, so cells noted before a row change are moved with their rows, and
// dropped when their rows go. A TableChange holds rows at one place: a step
// that moves rows at several places (a merge, Restore Removed Rows) makes
// one change for each, in the order they were made.
class TableChangeRecorder {
public:
    void Begin(int kind, const TGridRect& area);
    void CellsWritten(const CellChanges& changes, CellChanges::Side side);
    // Rows [row, row + count) of cells are new.
    void RowsInserted(const GridData& cells, int row, int count);
    void RowsRemoved(int row, int count);
    // The changes noted since Begin, none when the step changed nothing.
    std::vector<TableChange> Finish();

private:
    // The change that rows at another place go into.
    TableChange& ChangeForRows();

    std::optional<TableChange> m_change;
    std::vector<TableChange> m_done;
};
