#include "DatabaseRestore.h"

#include "BlockCopy.h"
#include "FileReplacer.h"
#include "NativeFileNames.h"
#include "OpenRegularFile.h"
#include "ReplacementFile.h"
#include "SideFileNames.h"
#include "SystemCalls.h"

#include <QFile>
#include <QStorageInfo>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

// A target that is a name for another file, which a copy written into it
// would change too.
bool IsLinkToAnotherFile(const QString& target, const std::optional<FileStatus>& status)
{
    return SymbolicLinkTarget(target) || (status && status->Links > 1);
}

bool HasRoomFor(const QString& target, std::uint64_t size)
{
    const QStorageInfo disk(SideFileNames::FolderOf(target));
    // Where the free space cannot be told, writing tells.
    return !disk.isValid() || disk.bytesAvailable() < 0 ||
           static_cast<std::uint64_t>(disk.bytesAvailable()) >= size;
}

bool CopyInto(QFile& source, ReplacementFile& output)
{
    return output.Open() && CopyBlocks(source, output.File()) && output.Commit();
}

bool CopyInto(QFile& source, FileReplacer& output)
{
    return output.Open(FileReplacer::Targets::RegularFiles) &&
           CopyBlocks(source, [&output](std::string_view block) { return output.Write(block); }) &&
           output.Commit();
}

bool HoldsTheSource(const QString& target, QFile& source)
{
    QFile written;
    return OpenRegularFile(written, target) && source.seek(0) && HoldSameBytes(source, written);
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

CopyStatus CopyReplacing(const QString& source, const QString& target)
{
    QFile input;
    const std::optional<FileStatus> sourceStatus = OpenRegularFile(input, source);
    if (!sourceStatus)
        return CopyStatus::Failed;
    const std::optional<FileStatus> targetStatus = StatusOf(target);
    if (targetStatus && targetStatus->IsSameFile(*sourceStatus))
        return CopyStatus::Copied; // it holds the source's bytes already
    if (!HasRoomFor(target, sourceStatus->Size))
        return CopyStatus::NoRoom;
    bool copied = false;
    if (IsLinkToAnotherFile(target, targetStatus)) {
        // Renaming over the link replaces the link itself.
        ReplacementFile output(target);
        copied = CopyInto(input, output);
    }
    else {
        FileReplacer output(target);
        copied = CopyInto(input, output);
    }
    if (!copied)
        return targetStatus && HeldOpenByAnotherProgram(target) ? CopyStatus::HeldByAnotherProgram
                                                                : CopyStatus::Failed;
    return HoldsTheSource(target, input) ? CopyStatus::Copied : CopyStatus::Failed;
}
