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

} // namespace RecoveryFolder
