#pragma once

#include "CellChanges.h"
#include "ChangeMarks.h"
#include "GridTypes.h"

#include <functional>

class CellGrid;

// Writes recorded cell changes into a table's cells and keeps the marks of
// the cells that differ from the saved table. Every edit of cells, first
// done or undone or redone, goes through it.
class CellChangeWriter {
public:
    // showArea is told the block a write wants shown and selected.
    CellChangeWriter(CellGrid& cells, std::function<void(const TGridRect&)> showArea);

    // Writes one side of the changes. With an area, that block is to be
    // shown: showArea hears of it once the cells are written.
    void Write(const CellChanges& changes, CellChanges::Side side, const TGridRect* area);

    const ChangeMarks& Marks() const { return m_marks; }
    // The table as it is now becomes the saved one: no cell is marked.
    void ClearMarks() { m_marks.Clear(); }

private:
    CellGrid& m_cells;
    std::function<void(const TGridRect&)> m_showArea;
    ChangeMarks m_marks;
};
