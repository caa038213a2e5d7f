#pragma once

#include "RecoveryJournalFormat.h"
#include "TableChange.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class TableDocument;

// The unsaved changes of a table that a recovery journal holds, read back:
// which file they belong to, when they were made, and the changes
// themselves, to be made again as steps of a document.
class UnsavedTable {
public:
    // What the changes change in the table file.
    struct Summary {
        std::size_t cells = 0;
        int addedRows = 0;
        int removedRows = 0;
    };

    // nullopt when the journal cannot be read: it cannot be opened, is no
    // journal of this version, or a whole record of it holds no change.
    static std::optional<UnsavedTable> Read(const QString& journalPath);

    const QString& JournalPath() const { return m_journalPath; }
    const QString& TableFile() const { return m_header.tableFile; }
    // When the last change was made; the journal's start when it holds none.
    QDateTime LastChange() const;
    std::size_t ChangeCount() const { return m_changes.size(); }
    // The table file is not the version the changes were made to any more.
    bool FileChanged() const;

    // Makes the changes, in order, steps of the document, which has the
    // table file loaded; false when a change does not fit the table, and
    // that change and those after it are left out.
    bool ApplyTo(TableDocument& document) const;
    // What the changes change in the table file as it is now; nullopt when
    // it cannot be loaded.
    std::optional<Summary> Summarize() const;

private:
    QString m_journalPath;
    JournalHeader m_header;
    std::vector<TableChange> m_changes;
    qint64 m_lastChangeMs = 0;
};
