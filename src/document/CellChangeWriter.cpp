#include "CellChangeWriter.h"

#include "TStringGrid.h"

CellChangeWriter::CellChangeWriter(TStringGrid& grid) : m_grid(grid) {}

void CellChangeWriter::Write(const CellChanges& changes, CellChanges::Side side,
                             const TGridRect* area)
{
    m_marks.Reserve(changes.Count());
    changes.ForEach(
        [this, side](int col, int row, std::string_view oldText, std::string_view newText) {
            m_marks.Touch(col, row, side == CellChanges::Side::New ? oldText : newText);
        });
    changes.WriteTo(m_grid, side);
    if (area != nullptr) {
        // The far corner first, so that a block that fits on screen ends up wholly shown.
        m_grid.MoveCurrent(area->Right, area->Bottom);
        m_grid.MoveCurrent(area->Left, area->Top, true);
    }
}
