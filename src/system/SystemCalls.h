#pragma once

#include "FileStatus.h"

#include <QIODevice>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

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
// Waits until the names in folder are on the disk, so that a file made there
// is found again after a power loss. Windows keeps them so of itself.
bool SyncFolder(const QString& folder);
// Gives the file at `from` the name `to`, in one step, replacing a file of
// that name.
bool RenameOver(const QString& from, const QString& to);
// Gives the open file `file`, named `from`, the name `to` as RenameOver does,
// and closes it: where the system allows, closing comes after renaming, so
// that the file is never found unheld (HoldAgainstRemoval) under `from`.
bool RenameOverAndClose(QFile& file, const QString& from, const QString& to);
bool RemoveFile(const QString& path);
// The names of the entries in folder that begin with prefix.
QStringList NamesBeginningWith(const QString& folder, const QString& prefix);
// Marks a file that this program made and holds open, so that RemoveUnheld
// in any program leaves it alone until it is closed.
bool HoldAgainstRemoval(const QFileDevice& file);
// True when a program holds the file at path open: on Windows without
// letting others have it, elsewhere marked by HoldAgainstRemoval.
bool IsHeld(const QString& path);
// Removes the open file `file`, named path, and closes it; where the system
// allows, the name goes first, so that the file is never found unheld.
bool RemoveAndClose(QFile& file, const QString& path);
// Removes the regular file at path unless a program holds it open: on
// Windows opened at all, elsewhere marked by HoldAgainstRemoval. A symbolic
// link is not followed; false when nothing was removed.
bool RemoveUnheld(const QString& path);
// The user this program runs as, as FileStatus::Owner names users; 0 on
// Windows, which names no owner there.
std::uint32_t CurrentUserId();
// The path that a symbolic link holds, from the link's folder when it is
// relative; nullopt when path is no symbolic link.
std::optional<QString> SymbolicLinkTarget(const QString& path);

// Writes bytes to a device or a pipe opened by OpenWithoutWaiting, waiting
// for the other end to take them for no longer than patience, from which
// the time waited is taken; false when a write fails or patience runs out,
// as with a pipe whose reader has stopped reading.
bool WriteWithPatience(const QFileDevice& file, std::string_view bytes,
                       std::chrono::milliseconds& patience);

// Lets a write fail with an error where the system would end the program
// instead: on a pipe whose reader has gone (SIGPIPE) and past the largest file
// the user may write (SIGXFSZ). Nothing to do on Windows.
void IgnoreSignalsOfFailedWrites();

// The status of the file at path, symbolic links followed; nullopt when there
// is no such file or it cannot be reached.
std::optional<FileStatus> StatusOf(const QString& path);
// The status of an open file.
std::optional<FileStatus> StatusOf(const QFileDevice& file);

// True when writing the existing file at path fails because another
// program holds it open and lets no one else write it (Windows' sharing
// rules); elsewhere holding a file open never stops another program.
bool HeldOpenByAnotherProgram(const QString& path);

// False when the existing file at path cannot be renamed over: on Windows,
// another program holds it open without letting others delete it, or the
// user may not delete it. Elsewhere, holding a file open never stops that.
bool MayBeReplaced(const QString& path);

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
