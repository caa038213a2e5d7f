#include "OldContentBackup.h"

#include "BlockCopy.h"
#include "LinkedFile.h"
#include "OpenRegularFile.h"
#include "ReplacementFile.h"
#include "SideFileNames.h"
#include "SystemCalls.h"

#include <QDir>
#include <QStringList>
#include <optional>

namespace {

// Beside the file, on the same disk; else where this user may always write.
QStringList BackupFolders(const QString& path)
{
    const QString beside = SideFileNames::FolderOf(path);
    const QString temporary = QDir::tempPath();
    if (QDir(beside).absolutePath() == QDir(temporary).absolutePath())
        return {beside};
    return {beside, temporary};
}

QString BackupPath(const QString& folder, const FileStatus& status)
{
    return folder + QLatin1Char('/') + SideFileNames::OldContentPrefix() +
           QString::number(status.Device, 16) + QLatin1Char('-') +
           QString::number(status.Inode, 16);
}

// Copies the file into a replacement of the copy's path, which it takes once
// whole and on the disk.
bool MakeCopy(const QString& path, const FileStatus& status, const QString& copyPath)
{
    QFile source;
    const std::optional<FileStatus> opened = OpenRegularFile(source, path);
    if (!opened || !opened->IsSameFile(status) || opened->Size != status.Size)
        return false;
    ReplacementFile copy(copyPath);
    return copy.Open() && CopyBlocks(source, copy.File()) && copy.Commit() &&
           SyncFolder(SideFileNames::FolderOf(copyPath));
}

bool PutBackFrom(const QString& copyPath, QFileDevice& target)
{
    QFile copy;
    const std::optional<FileStatus> status = OpenRegularFile(copy, copyPath);
    if (!status)
        return false;
    const auto size = static_cast<qint64>(status->Size);
    target.unsetError();
    // Room first, so that a disk too full for the old content leaves the
    // target as it was.
    return ReserveSpace(target, 0, size) && target.seek(0) && CopyBlocks(copy, target) &&
           target.resize(size) && SyncToDisk(target) && target.error() == QFileDevice::NoError;
}

// A copy this user's editor made, or the table's owner's: the temporary
// folder is everyone's, and a file another user left there under the name
// must not be written over the table.
bool MadeForTable(const FileStatus& copy, const FileStatus& table)
{
    return copy.Owner == CurrentUserId() || copy.Owner == table.Owner;
}

} // namespace

std::unique_ptr<OldContentBackup> OldContentBackup::Make(const QString& path,
                                                         const FileStatus& status)
{
    for (const QString& folder : BackupFolders(path)) {
        const QString copyPath = BackupPath(folder, status);
        if (!MakeCopy(path, status, copyPath))
            continue;
        std::unique_ptr<OldContentBackup> backup(new OldContentBackup(copyPath));
        if (OpenWithoutWaiting(backup->m_held, copyPath, QIODevice::ReadOnly) &&
            HoldAgainstRemoval(backup->m_held))
            return backup;
        backup->Remove();
    }
    return nullptr;
}

bool OldContentBackup::PutBack(QFileDevice& target) const
{
    return PutBackFrom(m_path, target);
}

void OldContentBackup::Remove()
{
    if (m_held.isOpen())
        RemoveAndClose(m_held, m_path);
    else
        RemoveFile(m_path);
}

UnfinishedSave PutBackUnfinishedSave(const QString& path)
{
    // A save writes beside the file a link leads to, and so the copy is there.
    const std::optional<QString> table = LinkedFile(path);
    const std::optional<FileStatus> status = table ? StatusOf(*table) : std::nullopt;
    if (!status || status->Type != FileStatus::Kind::Regular)
        return {};
    for (const QString& folder : BackupFolders(*table)) {
        const QString copyPath = BackupPath(folder, *status);
        const std::optional<FileStatus> copy = StatusOf(copyPath);
        if (!copy || copy->Type != FileStatus::Kind::Regular || !MadeForTable(*copy, *status) ||
            IsHeld(copyPath))
            continue;
        QFile target;
        const std::optional<FileStatus> opened =
            OpenWithoutWaiting(target, *table, QIODevice::WriteOnly) ? StatusOf(target)
                                                                     : std::nullopt;
        if (!opened || !opened->IsSameFile(*status) || !PutBackFrom(copyPath, target))
            return {UnfinishedSave::Outcome::NotPutBack, copyPath};
        target.close();
        RemoveFile(copyPath);
        return {UnfinishedSave::Outcome::PutBack, copyPath};
    }
    return {};
}
