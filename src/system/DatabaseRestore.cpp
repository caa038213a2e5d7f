#include "DatabaseRestore.h"

#include "FileReplacer.h"
#include "NativeFileNames.h"
#include "OpenRegularFile.h"
#include "SystemCalls.h"

#include <QFile>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

// The content of the regular file at path and its status; nullopt when it
// cannot be read in full.
std::optional<std::pair<QByteArray, FileStatus>> ReadInFull(const QString& path)
{
    QFile file;
    const std::optional<FileStatus> status = OpenRegularFile(file, path);
    if (!status)
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return std::pair{std::move(content), *status};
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
        ::chmod(NativeFileName(path).constData(), status->Mode | S_IWUSR);
#endif
}

bool CopyReplacing(const QString& source, const QString& target)
{
    // Read in full first: the target may be the source under another name.
    const std::optional<std::pair<QByteArray, FileStatus>> input = ReadInFull(source);
    if (!input)
        return false;
    const auto& [content, sourceStatus] = *input;
    const std::optional<FileStatus> targetStatus = StatusOf(target);
    if (targetStatus && targetStatus->IsSameFile(sourceStatus))
        return true; // it holds the source's bytes already
    FileReplacer output(target);
    const std::string_view bytes(content.constData(), static_cast<std::size_t>(content.size()));
    if (!output.Open(FileReplacer::Targets::RegularFiles) || !output.Write(bytes) ||
        !output.Commit())
        return false;
    const std::optional<std::pair<QByteArray, FileStatus>> written = ReadInFull(target);
    return written && written->first == content;
}
