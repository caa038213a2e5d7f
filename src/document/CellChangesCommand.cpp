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
    case CellChangeKind::Replace:
        return QStringLiteral("Replace");
    }
    return {};
}

} // namespace

CellChangesCommand::CellChangesCommand(CellChangeKind kind, CellChanges changes,
                                       const TGridRect& area, CellChangeWriter& writer)
    : QUndoCommand(KindText(kind)), m_changes(std::move(changes)), m_area(area), m_writer(writer)
{
}

void CellChangesCommand::redo()
{
    m_writer.Write(m_changes, CellChanges::Side::New, m_done ? &m_area : nullptr);
    m_done = true;
}

void CellChangesCommand::undo()
{
    m_writer.Write(m_changes, CellChanges::Side::Old, &m_area);
}

std::size_t CellChangesCommand::ByteSize() const
{
    return sizeof(*this) + m_changes.ByteSize();
}

void CellChangesCommand::Release()
{
    m_changes.Release();
}
