/*
 * Puts file, link and memory calls behind functions with a Windows and a POSIX branch, and reports
 * failure as false, nullopt or, for memory, the largest value. The opening functions get a raw
 * handle and pass it to TakeHandle, after which the QFile owns it. Later steps such as syncing,
 * naming or reserving space fetch that handle from the file again, so they need it still open.
 * Both StatusOf overloads convert through ToFileStatus, so a path and an open file can be compared
 * field by field.
 */
#include "SystemCalls.h"

#include "NativeFileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
using StatBuffer = struct _stat64;
#else
using StatBuffer = struct stat;
#endif

// Anything neither regular nor a folder keeps the default Type. Times are nanoseconds: 2 seconds
// and 5 nanoseconds become 2000000005. The seconds are widened before multiplying, so a 32-bit
// time type cannot overflow.
FileStatus ToFileStatus(const StatBuffer& buffer)
{
    FileStatus status;
    if ((buffer.st_mode & S_IFMT) == S_IFREG)
        status.Type = FileStatus::Kind::Regular;
    else if ((buffer.st_mode & S_IFMT) == S_IFDIR)
        status.Type = FileStatus::Kind::Folder;
    status.Size = static_cast<std::uint64_t>(buffer.st_size);
#ifdef Q_OS_WIN
    // Only whole seconds are available here, so two changes within one second give the same
    // ModifiedNs; ChangedNs keeps its default.
    status.ModifiedNs = static_cast<std::int64_t>(buffer.st_mtime) * 1000000000;
    status.Mode = buffer.st_mode & 0777;
#else
    status.ModifiedNs =
        static_cast<std::int64_t>(buffer.st_mtim.tv_sec) * 1000000000 + buffer.st_mtim.tv_nsec;
    status.ChangedNs =
        static_cast<std::int64_t>(buffer.st_ctim.tv_sec) * 1000000000 + buffer.st_ctim.tv_nsec;
    // The wider mask keeps the set-user-ID, set-group-ID and sticky bits, which TakeOwnerAndMode
    // copies and compares.
    status.Mode = buffer.st_mode & 07777;
#endif
    status.Device = static_cast<std::uint64_t>(buffer.st_dev);
    status.Inode = static_cast<std::uint64_t>(buffer.st_ino);
    status.Links = static_cast<std::uint64_t>(buffer.st_nlink);
    status.Owner = static_cast<std::uint32_t>(buffer.st_uid);
    status.Group = static_cast<std::uint32_t>(buffer.st_gid);
    return status;
}

// Opens `file` on the handle, unbuffered; closing it closes the handle,
// which is closed at once when that fails.
bool TakeHandle(QFile& file, int handle, QIODevice::OpenMode mode)
{
    if (file.open(handle, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    if (file.isOpen()) // it took the handle over before it failed
        file.close();
    else
#ifdef Q_OS_WIN
        _close(handle);
#else
        ::close(handle);
#endif
    return false;
}

} // namespace

bool OpenWithoutWaiting(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const int access = mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY : O_RDONLY;
#ifdef Q_OS_WIN
    // Windows opens devices and pipes without waiting anyway.
    const int handle =
        _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), access | _O_BINARY | _O_NOINHERIT);
#else
    // O_NONBLOCK makes opening a pipe for writing fail when nobody reads it, instead of blocking.
    // O_NOCTTY stops a terminal from becoming the controlling one, and O_CLOEXEC keeps the handle
    // out of programs started later. A call interrupted by a signal is repeated.
    int handle;
    do {
        handle =
            ::open(NativeFileName(path).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
#endif
    return handle >= 0 && TakeHandle(file, handle, mode);
}

bool CreateNewFile(QFile& file, const QString& path)
{
#ifdef Q_OS_WIN
    const int handle =
        _wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
               _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL joins the check for an existing name and the creation in one step, so two programs
    // cannot both obtain the same name. The umask takes its bits away from 0666.
    int handle;
    do {
        handle = ::open(NativeFileName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
#endif
    if (handle < 0)
        return false;
    if (TakeHandle(file, handle, QIODevice::WriteOnly))
        return true;
    // This call created the file, so deleting it harms nobody else's. TakeHandle has closed the
    // handle by now, which Windows needs before the file can be deleted.
    RemoveFile(path);
    return false;
}

bool CreateUnnamedFile(QFile& file, const QString& folder)
{
#ifdef O_TMPFILE
    // O_EXCL is left out on purpose: with O_TMPFILE it would forbid giving the file a name later,
    // and NameUnnamedFile would fail.
    int handle;
    do {
        handle = ::open(NativeFileName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    return handle >= 0 && TakeHandle(file, handle, QIODevice::WriteOnly);
#else
    Q_UNUSED(file);
    Q_UNUSED(folder);
    return false;
#endif
}

bool NameUnnamedFile(const QFileDevice& file, const QString& path)
{
#ifdef O_TMPFILE
    // Handle 7 gives "/proc/self/fd/7", a link to the open file. AT_SYMLINK_FOLLOW makes linkat
    // name the file behind it rather than the link itself. An existing path makes linkat fail
    // instead of being replaced, which lets ReplacementFile try another name.
    const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(file.handle());
    return ::linkat(AT_FDCWD, handlePath.constData(), AT_FDCWD, NativeFileName(path).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(path);
    return false;
#endif
}

bool SyncToDisk(const QFileDevice& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    int result;
    do {
        result = ::fsync(file.handle());
    } while (result != 0 && errno == EINTR);
    return result == 0;
#endif
}

bool RenameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // Without a flag that allows copying, a move to another volume fails rather than becoming a
    // copy that could be seen half done.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                       reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(NativeFileName(from).constData(), NativeFileName(to).constData()) == 0;
#endif
}

bool RemoveFile(const QString& path)
{
#ifdef Q_OS_WIN
    return _wunlink(reinterpret_cast<const wchar_t*>(path.utf16())) == 0;
#else
    return ::unlink(NativeFileName(path).constData()) == 0;
#endif
}

std::optional<QString> SymbolicLinkTarget(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo link(path);
    if (!link.isSymbolicLink())
        return std::nullopt;
    return link.symLinkTarget();
#else
    const QByteArray name = NativeFileName(path);
    struct stat buffer;
    if (::lstat(name.constData(), &buffer) != 0 || !S_ISLNK(buffer.st_mode))
        return std::nullopt;
    // Some links, such as those in /proc, report a size of 0, so the buffer then starts at 256
    // bytes.
    QByteArray target(buffer.st_size > 0 ? buffer.st_size : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(name.constData(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        // readlink cuts a long target without an error, so only a result shorter than the buffer
        // is known to be whole. A 10-byte target fills a 10-byte buffer and is read again with 20.
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2); // it grew since lstat
    }
    const QString targetName = FileNameFromNative(target);
    if (targetName.startsWith(QLatin1Char('/')))
        return targetName;
    // Relative to the link's folder, as the system follows it.
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + targetName;
#endif
}

bool LetWait(const QFileDevice& file)
{
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;
#else
    // The present flags are read first so that clearing O_NONBLOCK leaves the others, such as
    // append mode, as they were.
    const int flags = ::fcntl(file.handle(), F_GETFL);
    return flags >= 0 && ::fcntl(file.handle(), F_SETFL, flags & ~O_NONBLOCK) == 0;
#endif
}

std::optional<FileStatus> StatusOf(const QString& path)
{
    StatBuffer buffer;
#ifdef Q_OS_WIN
    const int result = _wstat64(reinterpret_cast<const wchar_t*>(path.utf16()), &buffer);
#else
    const int result = ::stat(NativeFileName(path).constData(), &buffer);
#endif
    if (result != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
}

std::optional<FileStatus> StatusOf(const QFileDevice& file)
{
    StatBuffer buffer;
#ifdef Q_OS_WIN
    const int result = _fstat64(file.handle(), &buffer);
#else
    const int result = ::fstat(file.handle(), &buffer);
#endif
    if (result != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
}

bool ReserveSpace(const QFileDevice& file, qint64 offset, qint64 length)
{
#ifdef Q_OS_WIN
    // Windows allocates a file's clusters when its end is moved, without
    // writing them; the file pointer, which the writes go on from, must stay.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    LARGE_INTEGER size{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size))
        return false;
    // SetEndOfFile would cut a longer file short. With 100 bytes present, offset 50 and length 30
    // end at 80, so nothing is changed.
    if (offset + length <= size.QuadPart)
        return true;
    LARGE_INTEGER position{};
    // Moving by zero from the current position only reads that position.
    const LARGE_INTEGER here{};
    if (!SetFilePointerEx(handle, here, &position, FILE_CURRENT))
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = offset + length;
    const bool extended =
        SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    // The pointer is put back even when extending failed, so that the caller's next write still
    // lands where it expects.
    const bool returned = SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    return extended && returned;
#else
    int result;
    do {
        // posix_fallocate returns the error number itself and does not set errno, so the result is
        // what gets compared with EINTR.
        result = ::posix_fallocate(file.handle(), offset, length);
    } while (result == EINTR);
    return result == 0;
#endif
}

bool TakeOwnerAndMode(const QFileDevice& file, const FileStatus& status)
{
#ifdef Q_OS_WIN
    // Files have no owner or mode bits to copy there.
    Q_UNUSED(file);
    Q_UNUSED(status);
    return true;
#else
    const int handle = file.handle();
    // Ownership is changed only where it differs, so a file that already matches does not depend
    // on the right to change owners.
    const std::optional<FileStatus> before = StatusOf(file);
    if (!before)
        return false;
    if ((before->Owner != status.Owner || before->Group != status.Group) &&
        ::fchown(handle, status.Owner, status.Group) != 0)
        return false;
    // After fchown, which clears the set-user-ID and set-group-ID bits. A user
    // outside the group has set-group-ID cleared without an error, so the
    // result is checked, not the call.
    if (::fchmod(handle, status.Mode) != 0)
        return false;
    const std::optional<FileStatus> after = StatusOf(file);
    return after && after->Owner == status.Owner && after->Group == status.Group &&
           after->Mode == status.Mode;
#endif
}

std::uint64_t PhysicalMemory()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory))
        return std::numeric_limits<std::uint64_t>::max();
    return memory.ullTotalPhys;
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    // Both factors are widened first: 1048576 pages of 4096 bytes make 2^32, too much for a 32-bit
    // long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}
