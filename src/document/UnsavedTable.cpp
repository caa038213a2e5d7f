/*
 * Turns the bytes of a recovery journal into an ordered list of table changes and replays them on
 * a document as edit steps. Read gives an object only when the whole journal decodes. ApplyTo
 * relies on the caller having loaded the table, while Summarize loads a document of its own,
 * replays the changes there and reads the counts from its marks.
 */
#include "UnsavedTable.h"

#include "CellEdit.h"
#include "ChangeMarks.h"
#include "KnownFileVersion.h"
#include "TableDocument.h"

#include <QFile>

std::optional<UnsavedTable> UnsavedTable::Read(const QString& journalPath)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    JournalContents contents = RecoveryJournalFormat::Read(bytes);
    if (contents.status != JournalContents::Status::Read)
        return std::nullopt;
    UnsavedTable table;
    table.m_journalPath = journalPath;
    table.m_header = std::move(contents.header);
    // Stays the time of the last change when the journal holds no records.
    table.m_lastChangeMs = table.m_header.startedMs;
    for (const JournalRecord& record : contents.records) {
        std::optional<TableChange> change = TableChange::Decode(std::string_view(
            record.change.constData(), static_cast<std::size_t>(record.change.size())));
        // One record that does not decode rejects the whole journal, since later changes are
        // fitted to the table the earlier ones leave.
        if (!change)
            return std::nullopt;
        table.m_changes.push_back(std::move(*change));
        table.m_lastChangeMs = record.timeMs;
    }
    return table;
}

QDateTime UnsavedTable::LastChange() const
{
    return QDateTime::fromMSecsSinceEpoch(m_lastChangeMs);
}

bool UnsavedTable::FileChanged() const
{
    const std::optional<QByteArray> digest =
        m_header.fileDigest.isEmpty() ? std::nullopt : std::optional(m_header.fileDigest);
    return KnownFileVersion(m_header.tableFile, m_header.fileStatus, digest)
        .ChangedSince(m_header.tableFile);
}

bool UnsavedTable::ApplyTo(TableDocument& document) const
{
    document.WidenTo(m_header.colCount);
    for (const TableChange& change : m_changes) {
        // Built from the data as the earlier changes left it, so each edit must be applied before
        // the next is worked out.
        std::optional<CellEdit> edit = CellEdits::Recovered(document.Data(), change);
        if (!edit)
            return false;
        document.Apply(std::move(*edit));
    }
    return true;
}

std::optional<UnsavedTable::Summary> UnsavedTable::Summarize() const
{
    TableDocument document;
    if (document.Load(m_header.tableFile) != LoadStatus::Loaded)
        return std::nullopt;
    ApplyTo(document);
    const ChangeMarks& marks = document.Marks();
    return Summary{marks.ChangedCellCount(document.Data()), marks.AddedRowCount(),
                   marks.RemovedRowCount()};
}
