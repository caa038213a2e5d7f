#include "SystemCalls.h"
#include "SystemCallsShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <qt_windows.h>
#include <sys/stat.h>

namespace {

// FILETIME counts 100 ns from 1601; this many of them lie before 1970.
constexpr std::int64_t FileTimeAtEpoch = 116444736000000000;

std::int64_t NsSinceEpoch(const FILETIME& time)
{
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return (ticks - FileTimeAtEpoch) * 100;
}

// The C runtime's stat gives every file inode 0 and one link, and the drive
// number or nothing as its device: the volume serial number and the file
// index tell files apart, and the link count is the real one.
std::optional<FileStatus> StatusOfHandle(HANDLE handle)
{
    FileStatus status;
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR)
        return std::nullopt;
    if (type != FILE_TYPE_DISK) // a device, a pipe or a console
        return status;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.Type = folder ? FileStatus::Kind::Folder : FileStatus::Kind::Regular;
    status.Size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    status.ModifiedNs = NsSinceEpoch(information.ftLastWriteTime);
    status.Device = information.dwVolumeSerialNumber;
    status.Inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    status.Links = information.nNumberOfLinks;
    // The read-only attribute is all there is of the mode bits.
    status.Mode = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return status;
}

} // namespace

void CloseFileHandle(int handle)
{
    _close(handle);
}

bool OpenWithoutWaiting(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const int access = mode.testFlag(QIODevice::WriteOnly) ? _O_WRONLY : _O_RDONLY;
    // Windows opens devices and pipes without waiting anyway.
    const int handle =
        _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), access | _O_BINARY | _O_NOINHERIT);
    return handle >= 0 && TakeHandle(file, handle, mode);
}

bool CreateNewFile(QFile& file, const QString& path)
{
    const int handle =
        _wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
               _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    return TakeNewFileHandle(file, handle, path);
}

bool CreateUnnamedFile(QFile& file, const QString& folder)
{
    Q_UNUSED(file);
    Q_UNUSED(folder);
    return false;
}

bool NameUnnamedFile(const QFileDevice& file, const QString& path)
{
    Q_UNUSED(file);
    Q_UNUSED(path);
    return false;
}

bool SyncToDisk(const QFileDevice& file)
{
    return _commit(file.handle()) == 0;
}

bool SyncFolder(const QString& folder)
{
    Q_UNUSED(folder);
    return true;
}

bool RenameOver(const QString& from, const QString& to)
{
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                       reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenameOverAndClose(QFile& file, const QString& from, const QString& to)
{
    // Windows renames no file that is open without sharing deletion.
    file.close();
    return file.error() == QFileDevice::NoError && RenameOver(from, to);
}

bool RemoveFile(const QString& path)
{
    return _wunlink(reinterpret_cast<const wchar_t*>(path.utf16())) == 0;
}

std::uint32_t CurrentUserId()
{
    return 0;
}

std::optional<QString> SymbolicLinkTarget(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymbolicLink())
        return std::nullopt;
    return link.symLinkTarget();
}

QStringList NamesBeginningWith(const QString& folder, const QString& prefix)
{
    return QDir(folder).entryList({prefix + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

bool HoldAgainstRemoval(const QFileDevice& file)
{
    // The C runtime opens files without sharing deletion: being open holds them.
    Q_UNUSED(file);
    return true;
}

bool IsHeld(const QString& path)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                      0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool RemoveAndClose(QFile& file, const QString& path)
{
    // Windows removes no file that is open without sharing deletion.
    file.close();
    return RemoveFile(path);
}

bool RemoveUnheld(const QString& path)
{
    return RemoveFile(path);
}

bool WriteWithPatience(const QFileDevice& file, std::string_view bytes,
                       std::chrono::milliseconds& patience)
{
    // Windows writes devices and pipes as it opens them, without a way to wait less.
    Q_UNUSED(patience);
    return _write(file.handle(), bytes.data(), static_cast<unsigned>(bytes.size())) ==
           static_cast<int>(bytes.size());
}

void IgnoreSignalsOfFailedWrites()
{
    // Windows ends no program for a failed write.
}

std::optional<FileStatus> StatusOf(const QString& path)
{
    // Asking only for the attributes opens a file that another program holds
    // open without sharing; the backup flag opens a folder.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<FileStatus> status = StatusOfHandle(handle);
    CloseHandle(handle);
    return status;
}

std::optional<FileStatus> StatusOf(const QFileDevice& file)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return StatusOfHandle(handle);
}

bool HeldOpenByAnotherProgram(const QString& path)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool MayBeReplaced(const QString& path)
{
    // Renaming over a file opens it for deletion, which a program that holds it
    // open without sharing deletion refuses, as most programs do.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

bool ReserveSpace(const QFileDevice& file, qint64 offset, qint64 length)
{
    // Windows allocates a file's clusters when its end is moved, without
    // writing them; the file pointer, which the writes go on from, must stay.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    LARGE_INTEGER size{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size))
        return false;
    if (offset + length <= size.QuadPart)
        return true;
    LARGE_INTEGER position{};
    const LARGE_INTEGER here{};
    if (!SetFilePointerEx(handle, here, &position, FILE_CURRENT))
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = offset + length;
    const bool extended =
        SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    const bool returned = SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    return extended && returned;
}

bool TakeOwnerAndMode(const QFileDevice& file, const FileStatus& status)
{
    // Files have no owner or mode bits to copy there.
    Q_UNUSED(file);
    Q_UNUSED(status);
    return true;
}

std::uint64_t PhysicalMemory()
{
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory))
        return std::numeric_limits<std::uint64_t>::max();
    return memory.ullTotalPhys;
}
