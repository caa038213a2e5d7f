#pragma once

#include "CellChanges.h"
#include "ChangeMarks.h"
#include "GridTypes.h"
#include "RowBlock.h"

#include <functional>
#include <span>

class CellGrid;

// Writes recorded cell changes into a table's cells, inserts and removes
// whole rows, and keeps the marks of what differs from the saved table.
// Every edit, first done or undone or redone, goes through it.
class CellChangeWriter {
public:
    struct Listeners {
        // The block a step wants shown and selected, and its rows as
        // ShownTable::BlockRows gave them.
        std::function<void(const TGridRect&, std::span<const int> rows)> showArea;
        // Rows [row, row + count) are new, or are gone.
        std::function<void(int row, int count)> rowsInserted;
        std::function<void(int row, int count)> rowsRemoved;
        // A step of the kind, over the block, is about to write.
        std::function<void(int kind, const TGridRect& area)> stepStarted;
        // One side of the changes is in the cells now.
        std::function<void(const CellChanges&, CellChanges::Side)> cellsWritten;
    };
    // Rows taken out of the table with their marks, to put back as they were.
    struct TakenRows {
        RowBlock rows;
        ChangeMarks::RemovedRows marks;

        std::size_t ByteSize() const;
    };

    CellChangeWriter(CellGrid& cells, Listeners listeners);

    // A step of the kind (a CellChangeKind) over the area begins to write.
    void BeginStep(int kind, const TGridRect& area);
    // Writes one side of the changes.
    void Write(const CellChanges& changes, CellChanges::Side side);

    // Tells the listener of the block to show.
    void ShowArea(const TGridRect& area, std::span<const int> rows);
    // New rows, marked as added, before row `row`.
    void InsertRows(int row, RowBlock rows);
    TakenRows RemoveRows(int row, int count);
    void RestoreRows(int row, TakenRows taken);

    const ChangeMarks& Marks() const { return m_marks; }
    // The table as it is now becomes the saved one: no cell is marked.
    void ClearMarks() { m_marks.Clear(); }
    // The rows are the saved table's rows again.
    void ClearRowMarks() { m_marks.ClearRows(); }

private:
    CellGrid& m_cells;
    Listeners m_listeners;
    ChangeMarks m_marks;
};
