#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

// Where the recovery journals of unsaved tables live: a folder of the
// user's data (never the game's), one journal a table, each with a lock
// held by the editor that writes it. The system lets a lock go when its
// process ends, however it ends, so a journal whose lock can be had is one
// that no running editor writes.
namespace RecoveryFolder {

// The folder in the user's data location.
QString Path();
// The journals in folder, oldest first.
QStringList Journals(const QString& folder);
// A name for a new journal of the table, in folder.
QString NewJournalPath(const QString& folder, const QString& tableFile);
// Takes the journal's lock, which the caller holds until it lets the lock
// go; nullptr when another running editor holds it.
std::unique_ptr<QLockFile> Claim(const QString& journalPath);

// A note in the folder that a save of a table is under way: on the disk
// before the save writes a byte, held by its editor while the save runs, and
// removed when the save ends, however it ends. A note that an editor killed
// mid-save left names a table that a save in place may have left half written.
class SaveNote {
public:
    // nullptr when no note can be written: the save goes on without one.
    static std::unique_ptr<SaveNote> Make(const QString& folder, const QString& tableFile);
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

private:
    SaveNote(QString path, std::unique_ptr<QLockFile> lock);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The tables named by the notes of saves that did not end and that no
// running editor holds; the notes are removed as they are read.
QStringList TakeUnfinishedSaves(const QString& folder);

} // namespace RecoveryFolder
