/*
 * Turns a document's change signals into records appended to a file. ChangeMade opens the file
 * with a header naming the saved table and its version, then appends the changes; StateChanged
 * removes it once the document is unmodified. m_mayBegin ties the two: it is spent on the first
 * attempt and given back only at the saved state, so that a journal starts from there or not at
 * all.
 */
#include "TableJournal.h"

#include "JournalWriter.h"
#include "RecoveryFolder.h"
#include "RecoveryJournalFormat.h"
#include "TableChange.h"
#include "TableDocument.h"

#include <QDateTime>
#include <QFileInfo>

TableJournal::TableJournal(TableDocument& document, const QString& folder, QObject* parent)
    : QObject(parent), m_document(document), m_folder(folder)
{
    m_document.SetChangesRecorded(true);
    connect(&m_document, &TableDocument::ChangeMade, this, &TableJournal::ChangeMade);
    connect(&m_document, &TableDocument::StateChanged, this, &TableJournal::StateChanged);
    m_mayBegin = !m_document.IsModified();
}

TableJournal::~TableJournal()
{
    Remove();
}

QString TableJournal::Path() const
{
    return m_writer ? m_writer->Path() : QString();
}

bool TableJournal::Flush()
{
    // With no journal there is nothing to write, which counts as success.
    return !m_writer || m_writer->Flush();
}

void TableJournal::ChangeMade(const TableChange& change)
{
    // Back at the saved table there is nothing to keep.
    if (!m_document.IsModified())
        return;
    if (!m_writer && m_mayBegin) {
        // Spent before the outcome is known: after a failed Create, later changes neither retry
        // nor emit NotKept again, since a journal begun then would lack the earlier ones.
        m_mayBegin = false;
        const KnownFileVersion& version = m_document.FileVersion();
        JournalHeader header;
        header.tableFile = QFileInfo(m_document.SavedFileName()).absoluteFilePath();
        header.colCount = m_document.Data().ColCount();
        header.fileStatus = version.Status();
        header.fileDigest = version.ContentDigest().value_or(QByteArray());
        header.startedMs = QDateTime::currentMSecsSinceEpoch();
        m_writer = JournalWriter::Create(RecoveryFolder::NewJournalPath(m_folder, header.tableFile),
                                         RecoveryJournalFormat::Start(header));
        if (!m_writer)
            emit NotKept();
    }
    if (!m_writer)
        return;
    const std::string bytes = change.Encode();
    m_writer->Append(RecoveryJournalFormat::Record(
        {QDateTime::currentMSecsSinceEpoch(),
         QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))}));
}

void TableJournal::StateChanged()
{
    if (m_document.IsModified())
        return;
    Remove();
    m_mayBegin = true;
}

void TableJournal::Remove()
{
    if (!m_writer)
        return;
    m_writer->Remove();
    m_writer.reset();
}
