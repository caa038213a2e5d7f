#pragma once

class QString;

// True when path is an existing regular file whose owner-write permission bit
// is off: read-only for every user, root included.
bool IsReadOnlyFile(const QString& path);

// Sets the owner-write permission bit of path and leaves its other mode bits
// as they are. Failure is not reported: a copy over the file then fails.
void MakeOwnerWritable(const QString& path);

// Copies source over target, replacing an existing target, which stays the
// same file (FileReplacer). The source is read in full before the target is
// touched; a target that is the source itself (a hard or symbolic link to it)
// holds its bytes already and is left alone. Where the target can be
// replaced, the bytes go to a temporary file beside it, which replaces it only
// once the whole copy is written, so a failed copy leaves the old target whole
// and no temporary file behind; otherwise it is written in place, its old
// content put back after a failure. True only when the target then holds the
// source's bytes. Fails when source is not a regular file that can be read (a
// pipe or a device is not even opened), when target is read-only
// (IsReadOnlyFile) or exists without being a regular file (a folder, a
// device), when it is a link loop or a link that leads nowhere, or when it
// cannot be written.
bool CopyReplacing(const QString& source, const QString& target);
