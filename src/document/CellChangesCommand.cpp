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
    case CellChangeKind::RevertToOriginal:
        return QStringLiteral("Revert to Original");
    case CellChangeKind::RestoreRemovedRows:
        return QStringLiteral("Restore Removed Rows");
    case CellChangeKind::Merge:
        return QStringLiteral("Merge");
    case CellChangeKind::TakeTheirs:
        return QStringLiteral("Take Theirs");
    case CellChangeKind::KeepMine:
        return QStringLiteral("Keep Mine");
    case CellChangeKind::PasteByNames:
        return QStringLiteral("Paste by Names");
    }
    return {};
}

} // namespace

CellChangesCommand::CellChangesCommand(CellEdit edit, std::vector<int> areaRows,
                                       CellChangeWriter& writer)
    : QUndoCommand(KindText(edit.kind)), m_kind(edit.kind), m_changes(std::move(edit.changes)),
      m_area(edit.area), m_areaRows(std::move(areaRows)), m_sideEffect(std::move(edit.sideEffect)),
      m_writer(writer)
{
    if (edit.rowChange.kind != RowChange::Kind::None)
        m_rowChanges.push_back(std::move(edit.rowChange));
    for (RowChange& later : edit.laterRowChanges) {
        if (later.kind != RowChange::Kind::None)
            m_rowChanges.push_back(std::move(later));
    }
    for (RowChange& change : m_rowChanges) {
        if (change.kind == RowChange::Kind::Insert)
            change.count = change.rows.Count();
    }
    m_taken.resize(m_rowChanges.size());
    m_changes.Trim();
}

void CellChangesCommand::redo()
{
    m_writer.BeginStep(static_cast<int>(m_kind), m_area);
    for (std::size_t i = 0; i < m_rowChanges.size(); ++i) {
        RowChange& change = m_rowChanges[i];
        if (change.kind == RowChange::Kind::Insert) {
            m_writer.InsertRows(change.row, std::move(change.rows));
            change.rows = {};
        }
        else {
            m_taken[i] = m_writer.RemoveRows(change.row, change.count);
        }
    }
    m_writer.Write(m_changes, CellChanges::Side::New);
    if (m_done)
        m_writer.ShowArea(m_area, m_areaRows);
    if (m_sideEffect)
        m_sideEffect(CellChanges::Side::New);
    m_done = true;
}

void CellChangesCommand::undo()
{
    m_writer.BeginStep(static_cast<int>(m_kind), m_area);
    const bool rowsFollow = !m_rowChanges.empty();
    m_writer.Write(m_changes, CellChanges::Side::Old);
    if (!rowsFollow) {
        m_writer.ShowArea(m_area, m_areaRows);
        if (m_sideEffect)
            m_sideEffect(CellChanges::Side::Old);
        return;
    }
    for (std::size_t i = m_rowChanges.size(); i-- > 0;) {
        RowChange& change = m_rowChanges[i];
        if (change.kind == RowChange::Kind::Insert) {
            // The rows' marks go with them: inserted again, they are added rows anew.
            change.rows = m_writer.RemoveRows(change.row, change.count).rows;
        }
        else {
            m_writer.RestoreRows(change.row, std::move(m_taken[i]));
            m_taken[i] = {};
        }
    }
    if (m_sideEffect)
        m_sideEffect(CellChanges::Side::Old);
    // Once the rows are back where they were.
    m_writer.ShowArea(m_area, m_areaRows);
}

std::size_t CellChangesCommand::ByteSize() const
{
    std::size_t bytes = sizeof(*this) + m_changes.ByteSize() + m_areaRows.capacity() * sizeof(int);
    for (const RowChange& change : m_rowChanges)
        bytes += sizeof(change) + change.rows.ByteSize();
    for (const CellChangeWriter::TakenRows& taken : m_taken)
        bytes += sizeof(taken) + taken.ByteSize();
    return bytes;
}

void CellChangesCommand::Release()
{
    m_changes.Release();
    m_sideEffect = nullptr;
    m_rowChanges = std::vector<RowChange>();
    m_taken = std::vector<CellChangeWriter::TakenRows>();
    std::vector<int>().swap(m_areaRows);
}
