#pragma once

#include <QString>
#include <memory>

class QFile;
class QIODevice;
class QSaveFile;
struct FileStatus;

// Writes new content into a file so that it stays the same file, with its
// links, owner, group and mode bits.
// Where that allows, the content goes to a temporary file beside the target,
// which takes the target's place only once complete, so that after a failure
// the old file is whole and no temporary file is left: for a new file, and
// for a regular file with one link whose owner, group and mode bits the
// temporary file can take. Any other target is written in place and after a
// failure holds part of the new content: a file with more links, one that the
// user may write but not replace (in a folder they cannot write, or owned by
// someone else in a sticky folder), and a device or a pipe, which is opened
// without waiting for a reader. A symbolic link is written through to the file
// it leads to and stays a link.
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
    // the user may not write, a pipe without a reader and, with RegularFiles,
    // any target that exists without being a regular file.
    bool Open(Targets targets);
    // Where the content goes, once Open has succeeded.
    QIODevice& Device();
    // Puts the content written in place; false when that fails. Content that
    // is never committed is dropped with a temporary file.
    bool Commit();

private:
    bool OpenReplacement(const QString& target, const FileStatus* old);
    bool OpenInPlace(const QString& target, const FileStatus& old);

    QString m_path;
    std::unique_ptr<QSaveFile> m_replacement;
    std::unique_ptr<QFile> m_inPlace;
};
