#pragma once

#include <QByteArray>
#include <QByteArrayList>

// A table file's bytes from its lines, for tests that write tables and
// compare what a save writes.

// The lines, each ended by CR LF.
inline QByteArray Lines(const QByteArrayList& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// What a save writes of the lines: each as wide as the grid, 19 fields.
inline QByteArray SavedFile(const QByteArrayList& lines)
{
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line + QByteArray(18 - line.count('\t'), '\t') + "\r\n";
    return file;
}
