#pragma once

#include "CellChanges.h"
#include "ChangeMarks.h"
#include "GridTypes.h"

class TStringGrid;

// Writes recorded cell changes into the table grid and keeps the marks of
// the cells that differ from the saved table. Every edit of cells, first
// done or undone or redone, goes through it.
class CellChangeWriter {
public:
    explicit CellChangeWriter(TStringGrid& grid);

    // Writes one side of the changes. With an area, that block becomes the
    // selection, its top-left cell the current one, scrolled into view.
    void Write(const CellChanges& changes, CellChanges::Side side, const TGridRect* area);

    const ChangeMarks& Marks() const { return m_marks; }
    // The table as it is now becomes the saved one: no cell is marked.
    void ClearMarks() { m_marks.Clear(); }

private:
    TStringGrid& m_grid;
    ChangeMarks m_marks;
};
