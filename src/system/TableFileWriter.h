#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>

class FileReplacer;
class QString;

// ReadOnly: the file's owner-write bit is off. HeldByAnotherProgram: another
// program holds the file open and lets no one else write it (Windows).
// WriteFailed: the file holds its old content. WriteFailedContentLost: it
// holds neither its old content nor the new one.
enum class WriteStatus {
    Ok,
    ReadOnly,
    HeldByAnotherProgram,
    CreateFailed,
    WriteFailed,
    WriteFailedContentLost
};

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
    // other file is written in place, a regular one with its old content put
    // back after a failure. ReadOnly: a regular file whose owner-write bit is
    // off. HeldByAnotherProgram: the file cannot be opened for writing while
    // another program holds it. CreateFailed: the file cannot be opened for writing (see
    // FileReplacer::Open: a missing folder, a link loop, a pipe without a
    // reader). WriteFailed or WriteFailedContentLost: any write failed, or the
    // new file could not be put in place.
    WriteStatus Write(const QString& path, qsizetype rowCount, const RowAppender& appendRow) const;

protected:
    // Writes block to the open file; true when every byte was written.
    // Tests override it to make writing fail.
    virtual bool WriteBlock(FileReplacer& file, std::string_view block) const;

private:
    bool WriteRows(FileReplacer& file, qsizetype rowCount, const RowAppender& appendRow) const;
};
