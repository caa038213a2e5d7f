#pragma once

#include <QObject>
#include <QString>
#include <memory>

class JournalWriter;
class TableDocument;
struct TableChange;

// Keeps a recovery journal of a document's unsaved changes in a folder:
// from the first change after a load or a save, the file's version then,
// and each edit, undo and redo since, until the table is saved, closed or
// back as saved. Should the editor end without any of these, the journal
// is left for the next start to offer.
class TableJournal : public QObject {
    Q_OBJECT

public:
    TableJournal(TableDocument& document, const QString& folder, QObject* parent = nullptr);
    // Removes the journal: a table still unsaved when the editor closes is
    // one whose changes the user chose not to save.
    ~TableJournal() override;

    // The journal of the unsaved changes; empty while there are none, or
    // while no journal could be made.
    QString Path() const;
    // Writes everything noted so far before returning; false when it could not.
    bool Flush();

signals:
    // No journal could be made of the unsaved changes (the folder cannot be
    // written): they would not survive a crash.
    void NotKept();

private:
    void ChangeMade(const TableChange& change);
    void StateChanged();
    void Remove();

    TableDocument& m_document;
    QString m_folder;
    std::unique_ptr<JournalWriter> m_writer;
    // The table is as saved, so that a journal begun now holds every unsaved change.
    bool m_mayBegin = true;
};
