#include "TableFileReader.h"

#include "OpenRegularFile.h"
#include "SystemCalls.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr qint64 ChunkSize = qint64{1} << 16;

TableFileContents Failed(ReadStatus status)
{
    return {status, {}, {}};
}

// Reads the file from its start to its end into bytes. Files whose size is not
// known beforehand (or that grew meanwhile) are read on to their end, as long
// as they stay within the limit.
ReadStatus ReadAll(QFile& file, qint64 expectedSize, qint64 sizeLimit, QByteArray& bytes)
{
    bytes.resize(expectedSize);
    const qint64 bytesRead = file.read(bytes.data(), expectedSize);
    if (bytesRead < 0)
        return ReadStatus::ReadFailed;
    bytes.truncate(bytesRead);
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 chunkRead = file.read(chunk.data(), ChunkSize);
        if (chunkRead < 0 || chunkRead > sizeLimit - bytes.size())
            return ReadStatus::ReadFailed;
        if (chunkRead == 0)
            return ReadStatus::Ok;
        bytes.append(chunk.constData(), chunkRead);
    }
}

} // namespace

std::uint64_t TableSizeLimit()
{
    return PhysicalMemory() / 2;
}

TableFileContents ReadTableFile(const QString& path, std::uint64_t sizeLimit)
{
    QFile file;
    const std::optional<FileStatus> status = OpenRegularFile(file, path);
    if (!status)
        return Failed(ReadStatus::OpenFailed);

    const qint64 limit = static_cast<qint64>(
        std::min<std::uint64_t>(sizeLimit, std::numeric_limits<qsizetype>::max()));
    if (status->Size > static_cast<std::uint64_t>(limit))
        return Failed(ReadStatus::ReadFailed);
    QByteArray bytes;
    try {
        const ReadStatus result = ReadAll(file, static_cast<qint64>(status->Size), limit, bytes);
        if (result != ReadStatus::Ok)
            return Failed(result);
    }
    catch (const std::bad_alloc&) {
        return Failed(ReadStatus::ReadFailed);
    }
    return {ReadStatus::Ok, std::move(bytes), *status};
}
