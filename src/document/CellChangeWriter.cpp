#include "CellChangeWriter.h"

#include "CellGrid.h"

#include <utility>

std::size_t CellChangeWriter::TakenRows::ByteSize() const
{
    return rows.ByteSize() + marks.ByteSize();
}

CellChangeWriter::CellChangeWriter(CellGrid& cells, Listeners listeners)
    : m_cells(cells), m_listeners(std::move(listeners))
{
}

void CellChangeWriter::BeginStep(int kind, const TGridRect& area)
{
    if (m_listeners.stepStarted)
        m_listeners.stepStarted(kind, area);
}

void CellChangeWriter::Write(const CellChanges& changes, CellChanges::Side side)
{
    m_marks.Touch(changes, side);
    changes.WriteTo(m_cells, side);
    if (m_listeners.cellsWritten)
        m_listeners.cellsWritten(changes, side);
}

void CellChangeWriter::ShowArea(const TGridRect& area, std::span<const int> rows)
{
    if (m_listeners.showArea)
        m_listeners.showArea(area, rows);
}

void CellChangeWriter::InsertRows(int row, RowBlock rows)
{
    // Counted before the block is moved away below; the marks and the listener still need the
    // number.
    const int count = rows.Count();
    if (count == 0)
        return;
    m_cells.InsertRows(row, std::move(rows));
    m_marks.InsertRows(row, count);
    if (m_listeners.rowsInserted)
        m_listeners.rowsInserted(row, count);
}

CellChangeWriter::TakenRows CellChangeWriter::RemoveRows(int row, int count)
{
    TakenRows taken;
    taken.rows = m_cells.RemoveRows(row, count);
    // The marks and the listener go by the rows that really came out, not by the count asked for.
    if (taken.rows.IsEmpty())
        return taken;
    taken.marks = m_marks.RemoveRows(row, taken.rows.Count());
    if (m_listeners.rowsRemoved)
        m_listeners.rowsRemoved(row, taken.rows.Count());
    return taken;
}

void CellChangeWriter::RestoreRows(int row, TakenRows taken)
{
    const int count = taken.rows.Count();
    if (count == 0)
        return;
    m_cells.InsertRows(row, std::move(taken.rows));
    m_marks.RestoreRows(row, std::move(taken.marks));
    if (m_listeners.rowsInserted)
        m_listeners.rowsInserted(row, count);
}
