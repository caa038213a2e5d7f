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

    // Writes rows 0 to rowCount - 1 to the file at path.
    // A regular file (or a new one) is replaced only once every byte has been
    // written: until then the bytes go to a temporary file in the same folder,
    // so after any failure the old file is whole and no temporary file is
    // left. The replacement keeps the old file's permissions.
    // A target that exists but is not a regular file (a device, a pipe) is
    // written in place, never replaced.
    // CreateFailed: the folder is missing, the file cannot be created, or it
    // is read-only (a regular file whose owner-write permission bit is off,
    // whoever runs the program). WriteFailed: any write failed, or the new
    // file could not be put in place.
    WriteStatus Write(const QString& path, qsizetype rowCount, const RowAppender& appendRow) const;

protected:
    // Writes block to the open file; true when every byte was written.
    // Tests override it to make writing fail.
    virtual bool WriteBlock(QIODevice& file, std::string_view block) const;

private:
    WriteStatus WriteReplacing(const QString& path, qsizetype rowCount,
                               const RowAppender& appendRow) const;
    WriteStatus WriteInPlace(const QString& path, qsizetype rowCount,
                             const RowAppender& appendRow) const;
    bool WriteRows(QIODevice& file, qsizetype rowCount, const RowAppender& appendRow) const;
};
