#include "DatabaseRestore.h"

#include "FileReplacer.h"
#include "OpenRegularFile.h"
#include "SystemCalls.h"

#include <QFile>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

constexpr qint64 ChunkSize = qint64{1} << 20;

bool CopyContents(QIODevice& source, QIODevice& target)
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
    const std::optional<FileStatus> status = StatusOf(path);
    return status && status->Type == FileStatus::Kind::Regular && status->IsReadOnly();
}

void MakeOwnerWritable(const QString& path)
{
#ifdef Q_OS_WIN
    _wchmod(reinterpret_cast<const wchar_t*>(path.utf16()), _S_IREAD | _S_IWRITE);
#else
    // chmod, as Qt's permissions know nothing of the set-user-ID,
    // set-group-ID and sticky bits, which must stay.
    if (const std::optional<FileStatus> status = StatusOf(path))
        ::chmod(QFile::encodeName(path).constData(), status->Mode | S_IWUSR);
#endif
}

bool CopyReplacing(const QString& source, const QString& target)
{
    QFile input;
    if (!OpenRegularFile(input, source))
        return false;
    FileReplacer output(target);
    return output.Open(FileReplacer::Targets::RegularFiles) &&
           CopyContents(input, output.Device()) && output.Commit();
}
