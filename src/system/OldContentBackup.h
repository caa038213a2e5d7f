#pragma once

#include "FileStatus.h"

#include <QFile>
#include <QString>
#include <memory>

// A complete copy of a regular file's content, put on the disk before the
// file is written in place, so that a save cut short by a kill, a signal or
// a power loss can be undone: by the save itself after a failed write, else
// at the next open of the file (PutBackUnfinishedSave). The copy lies beside
// the file or, where that folder takes no new file, in the temporary folder.
// Its name begins with SideFileNames::OldContentPrefix() and goes on with
// the file's device and inode, so that it is found through any of the file's
// links; it takes that name only once it is whole and on the disk. While the
// save runs the copy is held open, so that no other program takes it for one
// left behind.
class OldContentBackup {
public:
    // Copies the content of the regular file at path, which status
    // describes, and waits until the copy and its name are on the disk;
    // nullptr when that fails.
    static std::unique_ptr<OldContentBackup> Make(const QString& path, const FileStatus& status);
    // Lets go of the copy and leaves it on the disk, for the next open.
    ~OldContentBackup() = default;
    OldContentBackup(const OldContentBackup&) = delete;
    OldContentBackup& operator=(const OldContentBackup&) = delete;

    // Writes the old content over the open file `target` from its start, cuts
    // it there and waits until it is on the disk; false when that fails.
    bool PutBack(QFileDevice& target) const;
    // Removes the copy, once the file holds a whole table again.
    void Remove();

private:
    explicit OldContentBackup(QString path) : m_path(std::move(path)) {}

    QString m_path;
    QFile m_held; // open while the save runs
};

// What opening a table found of a save that did not finish.
struct UnfinishedSave {
    enum class Outcome {
        None,      // no copy of the table's old content was left
        PutBack,   // the table holds its content from before that save again
        NotPutBack // the copy at backupPath could not be written over the table
    };
    Outcome outcome = Outcome::None;
    QString backupPath;
};

// Looks for a copy of the old content of the table at path, left by a save in
// place that did not finish, puts it back over the table and removes it. A
// copy that a save under way holds is left alone.
UnfinishedSave PutBackUnfinishedSave(const QString& path);
