/*
 * Gathers the rows a callback supplies into large blocks and hands them to a FileReplacer, which
 * puts them in place of the old content. Write looks at the old file's status first, then opens,
 * writes the rows and commits. A failed write or commit must be abandoned before the replacer is
 * asked whether the old content was lost.
 */
#include "TableFileWriter.h"

#include "FileFormat.h"
#include "FileReplacer.h"
#include "SystemCalls.h"

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

} // namespace

WriteStatus TableFileWriter::Write(const QString& path, qsizetype rowCount,
                                   const RowAppender& appendRow) const
{
    const std::optional<FileStatus> old = StatusOf(path);
    if (old && old->Type == FileStatus::Kind::Regular && old->IsReadOnly())
        return WriteStatus::ReadOnly;
    FileReplacer file(path);
    if (!file.Open(FileReplacer::Targets::AnyFiles))
        return old && HeldOpenByAnotherProgram(path) ? WriteStatus::HeldByAnotherProgram
                                                     : WriteStatus::CreateFailed;
    if (WriteRows(file, rowCount, appendRow) && file.Commit())
        return WriteStatus::Ok;
    file.Abandon();
    return file.OldContentLost() ? WriteStatus::WriteFailedContentLost : WriteStatus::WriteFailed;
}

bool TableFileWriter::WriteBlock(FileReplacer& file, std::string_view block) const
{
    return file.Write(block);
}

bool TableFileWriter::WriteRows(FileReplacer& file, qsizetype rowCount,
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
        // Checked only after a whole row, so a block can exceed BlockSize by up to one row.
        if (block.size() >= BlockSize) {
            if (!WriteBlock(file, block))
                return false;
            block.clear();
        }
    }
    // Zero rows leave the block empty, which counts as success without a write.
    return block.empty() || WriteBlock(file, block);
}
