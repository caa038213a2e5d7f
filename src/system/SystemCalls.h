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

// Lets reads and writes of a file opened by OpenWithoutWaiting wait again, as
// the writer of a pipe must while its reader catches up.
bool LetWait(const QFileDevice& file);

// The status of the file at path, symbolic links followed; nullopt when there
// is no such file or it cannot be reached.
std::optional<FileStatus> StatusOf(const QString& path);
// The status of an open file.
std::optional<FileStatus> StatusOf(const QFileDevice& file);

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
