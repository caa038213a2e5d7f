#pragma once

#include <QByteArray>
#include <QString>

enum class ReadStatus { Ok, OpenFailed, ReadFailed };

struct TableFileContents {
    ReadStatus status = ReadStatus::Ok;
    QByteArray bytes; // the whole file when status is Ok
};

// Reads the whole file at path, opened read-only, byte for byte. A missing
// file, a directory or a file that may not be read gives OpenFailed; a failing
// read, or a file too large for memory to address, gives ReadFailed.
TableFileContents ReadTableFile(const QString& path);
