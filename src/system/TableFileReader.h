#pragma once

#include "FileStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class ReadStatus { Ok, OpenFailed, ReadFailed };

struct TableFileContents {
    ReadStatus status = ReadStatus::Ok;
    QByteArray bytes; // the whole file when status is Ok
    FileStatus file;  // the file as it was when reading began, when status is Ok
};

// The largest table file a load takes on: it holds the file's bytes and the
// rows built from them at once, so half of the physical memory.
std::uint64_t TableSizeLimit();

// Reads the whole file at path, opened read-only, byte for byte. Only a
// regular file is read: anything else (a folder, a device, a pipe) gives
// OpenFailed without waiting for it, as does a missing file or one that may
// not be read. A failing read, or a file of more than sizeLimit bytes, or one
// that does not fit in memory, gives ReadFailed.
TableFileContents ReadTableFile(const QString& path, std::uint64_t sizeLimit = TableSizeLimit());
