#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "TableChange.h"

#include <optional>

class GridData;

// Notes what one step (an edit done, undone or redone) does to a table, as
// the writes come, and makes one TableChange of it: rows first, then the
// cells. An undo writes its cells before it takes rows out or puts them
// back, so cells noted before a row change are moved with their rows, and
// dropped when their rows go.
class TableChangeRecorder {
public:
    void Begin(int kind, const TGridRect& area);
    void CellsWritten(const CellChanges& changes, CellChanges::Side side);
    // Rows [row, row + count) of cells are new.
    void RowsInserted(const GridData& cells, int row, int count);
    void RowsRemoved(int row, int count);
    // The step noted since Begin; nullopt when it changed nothing.
    std::optional<TableChange> Finish();

private:
    std::optional<TableChange> m_change;
};
