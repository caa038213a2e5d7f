#include "TableFileReader.h"

#include <QFile>
#include <limits>
#include <utility>

TableFileContents ReadTableFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ReadStatus::OpenFailed, {}};

    const qint64 size = file.size();
    if (size > std::numeric_limits<qsizetype>::max())
        return {ReadStatus::ReadFailed, {}};

    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    const qint64 bytesRead = file.read(bytes.data(), size);
    if (bytesRead < 0)
        return {ReadStatus::ReadFailed, {}};
    bytes.truncate(static_cast<qsizetype>(bytesRead));

    // Files whose size is not known beforehand (or that grew meanwhile) are
    // read on to their end.
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {ReadStatus::ReadFailed, {}};
    return {ReadStatus::Ok, std::move(bytes)};
}
