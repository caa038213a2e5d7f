#pragma once

#include "FileStatus.h"

#include <optional>

class QFile;
class QString;

// Opens the regular file at path (links followed) read-only and unbuffered
// into `file` and returns its status. Anything else is not even opened and
// gives nullopt: a missing file, a folder, a device, a pipe.
std::optional<FileStatus> OpenRegularFile(QFile& file, const QString& path);
