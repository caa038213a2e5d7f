#include "DatabaseRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 ChunkSize = qint64{1} << 20;

bool CopyContents(QFile& source, QSaveFile& target)
{
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 bytesRead = source.read(chunk.data(), ChunkSize);
        if (bytesRead < 0)
            return false;
        if (bytesRead == 0)
            return true;
        if (target.write(chunk.constData(), bytesRead) != bytesRead)
            return false;
    }
}

} // namespace

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && !file.permissions().testFlag(QFileDevice::WriteOwner);
}

void MakeOwnerWritable(const QString& path)
{
    // The "User" flags describe what the running user may do, not mode bits;
    // handing them back would set bits the file did not have.
    constexpr QFileDevice::Permissions CurrentUserFlags =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileDevice::Permissions modeBits = QFile::permissions(path) & ~CurrentUserFlags;
    QFile::setPermissions(path, modeBits | QFileDevice::WriteOwner);
}

bool CopyReplacing(const QString& source, const QString& target)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && (!targetInfo.isFile() || IsReadOnlyFile(target)))
        return false;

    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // An uncommitted save file removes its temporary file when it goes.
    return CopyContents(input, output) && output.commit();
}
