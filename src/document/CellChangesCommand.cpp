#include "CellChangesCommand.h"

#include "CellChangeWriter.h"

#include <utility>

namespace {

QString KindText(CellChangeKind kind)
{
    switch (kind) {
    case CellChangeKind::EditCell:
        return QStringLiteral("Edit Cell");
    case CellChangeKind::Modify:
        return QStringLiteral("Modify");
    case CellChangeKind::Paste:
        return QStringLiteral("Paste");
    case CellChangeKind::Delete:
        return QStringLiteral("Delete");
    case CellChangeKind::InsertRow:
        return QStringLiteral("Insert Row");
    case CellChangeKind::DuplicateRow:
        return QStringLiteral("Duplicate Row");
    case CellChangeKind::DeleteRows:
        return QStringLiteral("Delete Rows");
    case CellChangeKind::Cut:
        return QStringLiteral("Cut");
    case CellChangeKind::Replace:
        return QStringLiteral("Replace");
    }
    return {};
}

} // namespace

CellChangesCommand::CellChangesCommand(CellEdit edit, std::vector<int> areaRows,
                                       CellChangeWriter& writer)
    : QUndoCommand(KindText(edit.kind)), m_changes(std::move(edit.changes)),
      m_rowChange(std::move(edit.rowChange)), m_area(edit.area), m_areaRows(std::move(areaRows)),
      m_writer(writer)
{
    if (m_rowChange.kind == RowChange::Kind::Insert)
        m_rowChange.count = m_rowChange.rows.Count();
    m_changes.Trim();
}

void CellChangesCommand::redo()
{
    switch (m_rowChange.kind) {
    case RowChange::Kind::None:
        break;
    case RowChange::Kind::Insert:
        m_writer.InsertRows(m_rowChange.row, std::move(m_rowChange.rows));
        m_rowChange.rows = {};
        break;
    case RowChange::Kind::Remove:
        m_taken = m_writer.RemoveRows(m_rowChange.row, m_rowChange.count);
        break;
    }
    m_writer.Write(m_changes, CellChanges::Side::New);
    if (m_done)
        m_writer.ShowArea(m_area, m_areaRows);
    m_done = true;
}

void CellChangesCommand::undo()
{
    m_writer.Write(m_changes, CellChanges::Side::Old);
    switch (m_rowChange.kind) {
    case RowChange::Kind::None:
        break;
    case RowChange::Kind::Insert:
        // The rows' marks go with them: inserted again, they are added rows anew.
        m_rowChange.rows = m_writer.RemoveRows(m_rowChange.row, m_rowChange.count).rows;
        break;
    case RowChange::Kind::Remove:
        m_writer.RestoreRows(m_rowChange.row, std::move(m_taken));
        m_taken = {};
        break;
    }
    // Once the rows are back where they were.
    m_writer.ShowArea(m_area, m_areaRows);
}

std::size_t CellChangesCommand::ByteSize() const
{
    return sizeof(*this) + m_changes.ByteSize() + m_rowChange.rows.ByteSize() + m_taken.ByteSize() +
           m_areaRows.capacity() * sizeof(int);
}

void CellChangesCommand::Release()
{
    m_changes.Release();
    m_rowChange.rows = {};
    m_taken = {};
    std::vector<int>().swap(m_areaRows);
}
