#pragma once

#include "FileStatus.h"

#include <QIODevice>
#include <cstdint>
#include <optional>

class QFile;
class QFileDevice;
class QString;

// The few calls into the operating system that differ between platforms,
// each behind one function.

// Opens the existing file at path into `file`, ReadOnly or WriteOnly,
// unbuffered, without waiting for the other end of a pipe or for a device;
// closing `file` closes it. Never creates or truncates a file.
bool OpenWithoutWaiting(QFile& file, const QString& path, QIODevice::OpenMode mode);

// Creates a file that did not exist at path and opens it into `file`,
// WriteOnly and unbuffered, with the mode bits a new file gets; false, and
// nothing created, when there is a file of that name already or it cannot be
// created.
bool CreateNewFile(QFile& file, const QString& path);
// Opens a new file without a name in folder into `file`, as CreateNewFile
// does, so that nothing is left behind should the program be killed before
// it names it; false where the system has no such files (anywhere but Linux,
// and on some file systems there), and then nothing is created.
bool CreateUnnamedFile(QFile& file, const QString& folder);
// Gives a file opened by CreateUnnamedFile the name path, which must not
// exist yet.
bool NameUnnamedFile(const QFileDevice& file, const QString& path);
// Waits until what was written to the open file is on the disk.
bool SyncToDisk(const QFileDevice& file);
// Gives the file at `from` the name `to`, in one step, replacing a file of
// that name.
bool RenameOver(const QString& from, const QString& to);
bool RemoveFile(const QString& path);
// The path that a symbolic link holds, from the link's folder when it is
// relative; nullopt when path is no symbolic link.
std::optional<QString> SymbolicLinkTarget(const QString& path);

// Lets reads and writes of a file opened by OpenWithoutWaiting wait again, as
// the writer of a pipe must while its reader catches up.
bool LetWait(const QFileDevice& file);

// The status of the file at path, symbolic links followed; nullopt when there
// is no such file or it cannot be reached.
std::optional<FileStatus> StatusOf(const QString& path);
// The status of an open file.
std::optional<FileStatus> StatusOf(const QFileDevice& file);

// Makes sure the file system holds room for length bytes from offset on in an
// open regular file, growing the file to offset + length where it is
// shorter, so that writing them cannot fail for want of space. False when the
// room cannot be had: the disk is full, or the file would pass a size limit.
bool ReserveSpace(const QFileDevice& file, qint64 offset, qint64 length);

// Gives an open file the owner, group and mode bits of status; false when any
// of them cannot be had.
bool TakeOwnerAndMode(const QFileDevice& file, const FileStatus& status);

// Bytes of physical memory; the largest value when it cannot be told.
std::uint64_t PhysicalMemory();
