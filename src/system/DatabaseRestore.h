#pragma once

class QString;

// True when path is an existing regular file whose owner-write permission bit
// is off: read-only for every user, root included.
bool IsReadOnlyFile(const QString& path);

// Sets the owner-write permission bit of path and leaves its other permission
// bits as they are. Failure is not reported: a copy over the file then fails.
void MakeOwnerWritable(const QString& path);

// Copies source over target, replacing an existing target. The bytes go to a
// temporary file beside target, which replaces target only once the whole
// copy is written, so a failed copy leaves the old target whole and no
// temporary file behind. Fails when source cannot be read, when target is
// read-only (IsReadOnlyFile) or exists without being a regular file (a
// directory, a device), or when its folder cannot be written.
bool CopyReplacing(const QString& source, const QString& target);
