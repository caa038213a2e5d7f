#include "TableFileWriter.h"

#include "FileFormat.h"
#include "FileReplacer.h"

#include <QIODevice>

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

} // namespace

WriteStatus TableFileWriter::Write(const QString& path, qsizetype rowCount,
                                   const RowAppender& appendRow) const
{
    FileReplacer file(path);
    if (!file.Open(FileReplacer::Targets::AnyFiles))
        return WriteStatus::CreateFailed;
    if (!WriteRows(file.Device(), rowCount, appendRow))
        return WriteStatus::WriteFailed;
    return file.Commit() ? WriteStatus::Ok : WriteStatus::WriteFailed;
}

bool TableFileWriter::WriteBlock(QIODevice& file, std::string_view block) const
{
    const auto size = static_cast<qint64>(block.size());
    return file.write(block.data(), size) == size;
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
