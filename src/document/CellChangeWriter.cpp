#include "CellChangeWriter.h"

#include "CellGrid.h"

#include <utility>

CellChangeWriter::CellChangeWriter(CellGrid& cells, std::function<void(const TGridRect&)> showArea)
    : m_cells(cells), m_showArea(std::move(showArea))
{
}

void CellChangeWriter::Write(const CellChanges& changes, CellChanges::Side side,
                             const TGridRect* area)
{
    m_marks.Reserve(changes.Count());
    changes.ForEach(
        [this, side](int col, int row, std::string_view oldText, std::string_view newText) {
            m_marks.Touch(col, row, side == CellChanges::Side::New ? oldText : newText);
        });
    changes.WriteTo(m_cells, side);
    if (area != nullptr && m_showArea)
        m_showArea(*area);
}
