#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <string_view>

class OldContentBackup;
class QFile;
class QFileDevice;
class ReplacementFile;
struct FileStatus;

// Writes new content into a file so that it stays the same file, with its
// links, owner, group and mode bits.
// Where that allows, the content goes to a temporary file beside the target,
// which takes the target's place only once complete, so that after a failure
// the old file is whole and no temporary file is left: for a new file, and
// for a regular file with one link whose owner, group and mode bits the
// temporary file can take. Any other target is written in place: a file with
// more links, one that the user may write but not replace (in a folder they
// cannot write, owned by someone else in a sticky folder, or on Windows held
// open by another program that shares writing but not deletion), and a
// device or a pipe, which is opened without waiting for a reader. A regular
// file written in place is never cut short before the end: the room for each
// write is reserved before it is made, and its old content is kept to be put
// back should a write fail all the same. A symbolic link is written through to
// the file it leads to and stays a link.
class FileReplacer {
public:
    enum class Targets { RegularFiles, AnyFiles };

    explicit FileReplacer(QString path);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Opens the target for writing. Fails for a link loop or a link that
    // leads nowhere, a missing folder, a folder, a regular file that is
    // read-only (its owner-write bit off, whoever runs the program), a target
    // the user may not write, a regular file to be written in place whose old
    // content cannot be copied, a pipe without a reader and, with
    // RegularFiles, any target that exists without being a regular file.
    bool Open(Targets targets);
    // Appends bytes to the new content, once Open has succeeded; false when
    // they cannot all be written.
    bool Write(std::string_view bytes);
    // Puts the content in place; false when that fails, and then as Abandon.
    bool Commit();
    // Drops the content written so far: a temporary file is removed, a file
    // written in place gets its old content back. Content that is never
    // committed is abandoned on destruction.
    void Abandon();
    // True once the content was abandoned and the target no longer holds its
    // old content: a device or a pipe that was written to, or a file whose
    // old content could not be put back.
    bool OldContentLost() const { return m_oldContentLost; }
    // The open file the content goes to: a temporary file or the target.
    const QFileDevice& Target() const;

private:
    bool OpenReplacement(const QString& target, const FileStatus* old);
    bool OpenInPlace(const QString& target, const FileStatus& old);
    QFileDevice& Output();

    QString m_path;
    std::unique_ptr<ReplacementFile> m_replacement;
    std::unique_ptr<QFile> m_inPlace;
    // The old content of a regular file written in place.
    std::unique_ptr<OldContentBackup> m_backup;
    bool m_inPlaceRegular = false;
    // What is left of the time a device or a pipe may keep the save waiting.
    std::chrono::milliseconds m_patience{0};
    qint64 m_written = 0;
    // Something was reserved or written in place since Open.
    bool m_touched = false;
    bool m_oldContentLost = false;
};
