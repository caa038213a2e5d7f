#include "TableFileWriter.h"

#include "FileFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

bool IsReadOnly(const QFileInfo& file)
{
    // The permission bits, not access(): the owner-write bit off makes a file
    // read-only even for a user such as root who may write it anyway.
    return !file.permissions().testFlag(QFileDevice::WriteOwner);
}

} // namespace

WriteStatus TableFileWriter::Write(const QString& path, qsizetype rowCount,
                                   const RowAppender& appendRow) const
{
    const QFileInfo target(path);
    if (!target.exists())
        return WriteReplacing(path, rowCount, appendRow);
    // Renaming a file over a device or a pipe would replace it with a plain file.
    if (!target.isFile())
        return WriteInPlace(path, rowCount, appendRow);
    if (IsReadOnly(target))
        return WriteStatus::CreateFailed;
    return WriteReplacing(path, rowCount, appendRow);
}

bool TableFileWriter::WriteBlock(QIODevice& file, std::string_view block) const
{
    const auto size = static_cast<qint64>(block.size());
    return file.write(block.data(), size) == size;
}

WriteStatus TableFileWriter::WriteReplacing(const QString& path, qsizetype rowCount,
                                            const RowAppender& appendRow) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteStatus::CreateFailed;
    // An uncommitted save file removes its temporary file when it goes.
    if (!WriteRows(file, rowCount, appendRow))
        return WriteStatus::WriteFailed;
    return file.commit() ? WriteStatus::Ok : WriteStatus::WriteFailed;
}

WriteStatus TableFileWriter::WriteInPlace(const QString& path, qsizetype rowCount,
                                          const RowAppender& appendRow) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteStatus::CreateFailed;
    return WriteRows(file, rowCount, appendRow) ? WriteStatus::Ok : WriteStatus::WriteFailed;
}

bool TableFileWriter::WriteRows(QIODevice& file, qsizetype rowCount,
                                const RowAppender& appendRow) const
{
    std::string block;
    block.reserve(BlockSize);
    std::string line;
    for (qsizetype row = 0; row < rowCount; ++row) {
        line.clear();
        appendRow(row, line);
        block += line;
        block += FileFormat::LineEnd;
        if (block.size() >= BlockSize) {
            if (!WriteBlock(file, block))
                return false;
            block.clear();
        }
    }
    return block.empty() || WriteBlock(file, block);
}
