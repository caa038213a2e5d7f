#include "OpenRegularFile.h"

#include "SystemCalls.h"

#include <QFile>

namespace {

bool IsRegularFile(const std::optional<FileStatus>& status)
{
    return status && status->Type == FileStatus::Kind::Regular;
}

} // namespace

std::optional<FileStatus> OpenRegularFile(QFile& file, const QString& path)
{
    // Opening a pipe waits for its writer, and a device such as /dev/zero
    // never ends: they are told by their status first.
    if (!IsRegularFile(StatusOf(path)) || !OpenWithoutWaiting(file, path, QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<FileStatus> status = StatusOf(file);
    if (!IsRegularFile(status)) { // replaced since it was looked at
        file.close();
        return std::nullopt;
    }
    return status;
}
