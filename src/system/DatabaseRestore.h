#pragma once

class QString;

// True when path is an existing regular file whose owner-write permission bit
// is off: read-only for every user, root included.
bool IsReadOnlyFile(const QString& path);

// Sets the owner-write permission bit of path and leaves its other mode bits
// as they are. Failure is not reported: a copy over the file then fails.
void MakeOwnerWritable(const QString& path);

// Copied: the target holds the source's bytes. NoRoom: the source is larger
// than the free space of the target's disk; nothing was written.
// HeldByAnotherProgram: the target cannot be written while another program
// holds it (Windows). Failed: any other reason.
enum class CopyStatus { Copied, NoRoom, HeldByAnotherProgram, Failed };

// Copies source over target, replacing an existing target, a block at a
// time, so that a file of any size needs little memory. A target that is the
// source itself (a hard or symbolic link to it) holds its bytes already and
// is left alone. A target that is a link to anything else (a symbolic link,
// or a file with more hard links, such as the other stored database) is
// replaced by a file of its own, so that the copy never writes through it.
// Any other target stays the same file (FileReplacer): where it can be
// replaced, the bytes go to a temporary file beside it, which replaces it
// only once the whole copy is written, so a failed copy leaves the old
// target whole and no temporary file behind; otherwise it is written in
// place, its old content put back after a failure. Copied only when the
// target then holds the source's bytes. Fails when source is not a regular
// file that can be read (a pipe or a device is not even opened), when target
// is read-only (IsReadOnlyFile) or exists without being a regular file (a
// folder, a device), or when it cannot be written.
CopyStatus CopyReplacing(const QString& source, const QString& target);
