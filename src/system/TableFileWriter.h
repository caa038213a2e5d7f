#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>

class QIODevice;
class QString;

enum class WriteStatus { Ok, CreateFailed, WriteFailed };

// Writes table files: one line per row, each ended with CR LF, gathered into
// large blocks so that writing costs few system calls.
class TableFileWriter {
public:
    // Appends the text of row `row`, without its line end, to `line`, which
    // the writer hands over empty.
    using RowAppender = std::function<void(qsizetype row, std::string& line)>;

    virtual ~TableFileWriter() = default;

    // Writes rows 0 to rowCount - 1 over the file at path, which stays the
    // same file (FileReplacer): a new file, or a regular file that can be
    // replaced, is replaced only once every byte has been written, so after
    // any failure the old file is whole and no temporary file is left; any
    // other file, a device or a pipe among them, is written in place.
    // CreateFailed: the file cannot be opened for writing (see
    // FileReplacer::Open: a missing folder, a read-only file, a link loop, a
    // pipe without a reader). WriteFailed: any write failed, or the new file
    // could not be put in place.
    WriteStatus Write(const QString& path, qsizetype rowCount, const RowAppender& appendRow) const;

protected:
    // Writes block to the open file; true when every byte was written.
    // Tests override it to make writing fail.
    virtual bool WriteBlock(QIODevice& file, std::string_view block) const;

private:
    bool WriteRows(QIODevice& file, qsizetype rowCount, const RowAppender& appendRow) const;
};
