/*
 * Does file work through the system's own calls, with one body for Windows and one for POSIX
 * systems in most functions. A replacement is made by CreateUnnamedFile or CreateNewFile, locked
 * by HoldAgainstRemoval, written, flushed by SyncToDisk, given a name by NameUnnamedFile if it has
 * none, and moved over its target by RenameOverAndClose. On POSIX, IsHeld and RemoveUnheld test
 * the lock that HoldAgainstRemoval takes. Failures come back as false or nullopt.
 */
#include "SystemCalls.h"

#include "NativeFileNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <dirent.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// FILETIME counts 100 ns from 1601; this many of them lie before 1970.
constexpr std::int64_t FileTimeAtEpoch = 116444736000000000;

// Joins the two 32-bit halves, then moves the start from 1601 to 1970. One second after the epoch
// is 10000000 ticks past FileTimeAtEpoch, which times 100 gives 1000000000 ns; a time before 1970
// comes out negative.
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
    // GetFileType gives FILE_TYPE_UNKNOWN both for a failure and for a type it does not know. Only
    // the last error tells them apart, so an older error must be cleared first.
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
    // ChangedNs keeps its default here, since this information holds no time of a status change.
    status.ModifiedNs = NsSinceEpoch(information.ftLastWriteTime);
    status.Device = information.dwVolumeSerialNumber;
    status.Inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    status.Links = information.nNumberOfLinks;
    // The read-only attribute is all there is of the mode bits.
    status.Mode = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return status;
}
#else
// Shared by both forms of StatusOf. Anything but a regular file or a folder, such as a pipe or a
// device, keeps the default type.
FileStatus ToFileStatus(const struct stat& buffer)
{
    FileStatus status;
    if ((buffer.st_mode & S_IFMT) == S_IFREG)
        status.Type = FileStatus::Kind::Regular;
    else if ((buffer.st_mode & S_IFMT) == S_IFDIR)
        status.Type = FileStatus::Kind::Folder;
    status.Size = static_cast<std::uint64_t>(buffer.st_size);
    // Widened before multiplying, so that the nanoseconds fit where time_t is 32 bits. 2 s and 5
    // ns give 2000000005.
    status.ModifiedNs =
        static_cast<std::int64_t>(buffer.st_mtim.tv_sec) * 1000000000 + buffer.st_mtim.tv_nsec;
    status.ChangedNs =
        static_cast<std::int64_t>(buffer.st_ctim.tv_sec) * 1000000000 + buffer.st_ctim.tv_nsec;
    // Keeps the permission, set-ID and sticky bits and drops the file type, so that the mode can
    // be handed to fchmod and compared as it is.
    status.Mode = buffer.st_mode & 07777;
    status.Device = static_cast<std::uint64_t>(buffer.st_dev);
    status.Inode = static_cast<std::uint64_t>(buffer.st_ino);
    status.Links = static_cast<std::uint64_t>(buffer.st_nlink);
    status.Owner = static_cast<std::uint32_t>(buffer.st_uid);
    status.Group = static_cast<std::uint32_t>(buffer.st_gid);
    return status;
}
#endif

// Opens `file` on the handle, unbuffered; closing it closes the handle,
// which is closed at once when that fails.
bool TakeHandle(QFile& file, int handle, QIODevice::OpenMode mode)
{
    // With no buffer in QFile, SyncToDisk reaches all that was written, and WriteWithPatience,
    // which writes to the handle itself, cannot overtake earlier bytes.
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
    // O_NONBLOCK keeps the open from waiting for the other end of a pipe, and it stays set on the
    // handle, which is what lets WriteWithPatience limit its waits. O_NOCTTY keeps a terminal from
    // becoming the program's own, and O_CLOEXEC keeps the handle from programs started later.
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
    // O_EXCL makes the check for a taken name and the creation one step, so two programs cannot
    // both get the name. The umask takes its bits away from 0666, as for any new file.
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
    // The file was made just above, so it is this function's to remove. TakeHandle has closed the
    // handle by now, without which Windows would refuse.
    RemoveFile(path);
    return false;
}

bool CreateUnnamedFile(QFile& file, const QString& folder)
{
#ifdef O_TMPFILE
    // The file has no entry in the folder and is gone once its handle closes, even if the program
    // is killed. File systems without such files refuse, and ReplacementFile then falls back to
    // CreateNewFile. O_EXCL must not be added: here it would forbid giving the file a name later.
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
    // The entry in /proc is a link to the open file, and AT_SYMLINK_FOLLOW makes linkat name the
    // file and not that link: handle 7 is reached as /proc/self/fd/7. A taken path makes linkat
    // fail and is never replaced, which TakeFreeName counts on to try another name.
    const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(file.handle());
    return ::linkat(AT_FDCWD, handlePath.constData(), AT_FDCWD, NativeFileName(path).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(path);
    return false;
#endif
}

// Flushes the file's content, not its name in the folder; SyncFolder is for that.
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

bool SyncFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    // A new or changed name outlasts a power cut only when the folder's own entries are on the
    // disk, so the folder is opened and flushed like a file.
    const int handle =
        ::open(NativeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    int result;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    ::close(handle);
    return result == 0;
#endif
}

// A file at the new path is replaced. Both paths must be on one file system, as nothing is copied.
bool RenameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                       reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(NativeFileName(from).constData(), NativeFileName(to).constData()) == 0;
#endif
}

bool RenameOverAndClose(QFile& file, const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // Windows renames no file that is open without sharing deletion.
    file.close();
    return file.error() == QFileDevice::NoError && RenameOver(from, to);
#else
    // Renamed while still open, because closing lets go of the lock: after that, another save
    // could remove the file as a left-over before it has its new name.
    const bool renamed = RenameOver(from, to);
    file.close();
    return renamed && file.error() == QFileDevice::NoError;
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

// Follows one link only, so on POSIX the result may be a link itself. nullopt means that path is
// no symbolic link or cannot be read.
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
    // Some links, such as those in /proc, report a size of 0, so a guess of 256 stands in.
    QByteArray target(buffer.st_size > 0 ? buffer.st_size : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(name.constData(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        // readlink cuts a long target without an error, so only a result shorter than the buffer
        // is surely whole. A target of 10 bytes fills its buffer of 10, and a second read into 20
        // confirms it.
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

// Gives bare names, not paths. A folder that cannot be read gives an empty list, just as one
// without a match.
QStringList NamesBeginningWith(const QString& folder, const QString& prefix)
{
#ifdef Q_OS_WIN
    return QDir(folder).entryList({prefix + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
#else
    // QDir would lose a folder's name that is not UTF-8.
    QStringList names;
    DIR* entries = ::opendir(NativeFileName(folder).constData());
    if (entries == nullptr)
        return names;
    // Compared as the bytes the system stores, so names that are not valid text are matched too.
    const QByteArray nativePrefix = NativeFileName(prefix);
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith(nativePrefix))
            names << FileNameFromNative(name);
    }
    ::closedir(entries);
    return names;
#endif
}

bool HoldAgainstRemoval(const QFileDevice& file)
{
#ifdef Q_OS_WIN
    // The C runtime opens files without sharing deletion: being open holds them.
    Q_UNUSED(file);
    return true;
#else
    // The lock belongs to this opening of the file and ends when it is closed, or when the program
    // ends in whatever way. It stops only those who ask for it, as IsHeld and RemoveUnheld do.
    // LOCK_NB makes a lock held elsewhere a failure and not a wait.
    int result;
    do {
        result = ::flock(file.handle(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
#endif
}

bool IsHeld(const QString& path)
{
#ifdef Q_OS_WIN
    // A sharing mode of 0 asks for the file alone, so any other open handle on it shows as a
    // sharing violation.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                      0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
#else
    // A path that cannot be opened, a symbolic link among them, counts as not held.
    const int handle = ::open(NativeFileName(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // A free lock is taken here for a moment and goes with the close. errno is read before that
    // close, which may change it.
    const bool held = ::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return held;
#endif
}

bool RemoveAndClose(QFile& file, const QString& path)
{
#ifdef Q_OS_WIN
    // Windows removes no file that is open without sharing deletion.
    file.close();
    return RemoveFile(path);
#else
    // The name goes first, while the lock is still held, so that no other program can take the
    // file for a left-over in between.
    const bool removed = RemoveFile(path);
    file.close();
    return removed;
#endif
}

bool RemoveUnheld(const QString& path)
{
#ifdef Q_OS_WIN
    // A file that the C runtime holds open refuses this by itself, so no check is needed before
    // it.
    return RemoveFile(path);
#else
    const QByteArray name = NativeFileName(path);
    // O_NOFOLLOW turns a symbolic link away, and O_NONBLOCK keeps a pipe from blocking the open;
    // the check for a regular file below then leaves pipes, folders and devices alone.
    const int handle =
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat buffer;
    // The lock is held while the name goes, so that no program can take the
    // file up in between.
    const bool removed = ::fstat(handle, &buffer) == 0 && S_ISREG(buffer.st_mode) &&
                         ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0;
    ::close(handle);
    return removed;
#endif
}

// True when all bytes are written; after false, some may have been. patience is what is left of
// the time to wait, and the caller can pass the same variable on so that several writes share it.
// With 500 ms, a wait of 120 ms leaves 380 ms for the rest.
bool WriteWithPatience(const QFileDevice& file, std::string_view bytes,
                       std::chrono::milliseconds& patience)
{
#ifdef Q_OS_WIN
    // Windows writes devices and pipes as it opens them, without a way to wait less.
    Q_UNUSED(patience);
    // One call must take everything; a short count is a failure.
    return _write(file.handle(), bytes.data(), static_cast<unsigned>(bytes.size())) ==
           static_cast<int>(bytes.size());
#else
    while (!bytes.empty()) {
        // A pipe may take only part of the bytes, so what was written is cut off the front and the
        // rest is tried again.
        const ssize_t written = ::write(file.handle(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // Only a full pipe or device is worth waiting for. The test for 0 comes first because
        // errno means something only after a negative result.
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || patience.count() <= 0)
            return false;
        pollfd writable{file.handle(), POLLOUT, 0};
        QElapsedTimer waited;
        waited.start();
        // A wait that times out is no failure yet: the loop tries the write once more, and gives
        // up if it is still refused with no patience left.
        const int ready = ::poll(&writable, 1, static_cast<int>(patience.count()));
        patience -= std::chrono::milliseconds(waited.elapsed());
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return true;
#endif
}

// By default these signals end the program when it writes to a pipe that nobody reads, or past the
// limit on a file's size. Ignored, they let the write fail with an error that the caller can
// handle. The setting holds for the whole process.
void IgnoreSignalsOfFailedWrites()
{
#ifndef Q_OS_WIN
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Follows symbolic links, so it tells of the file and not of the link. nullopt stands for every
// failure, not just for a missing file.
std::optional<FileStatus> StatusOf(const QString& path)
{
#ifdef Q_OS_WIN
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
#else
    struct stat buffer;
    if (::stat(NativeFileName(path).constData(), &buffer) != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
#endif
}

// Asks about the open file, not a path, so it works for a file without a name and stays right
// after a rename.
std::optional<FileStatus> StatusOf(const QFileDevice& file)
{
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return StatusOfHandle(handle);
#else
    struct stat buffer;
    if (::fstat(file.handle(), &buffer) != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
#endif
}

bool HeldOpenByAnotherProgram(const QString& path)
{
#ifdef Q_OS_WIN
    // This opening allows others everything, so a sharing violation can come only from a handle
    // that does not share writing. The answer holds for the moment of asking.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    // Other errors, such as a missing file or a refused permission, do not count as another
    // program's hold.
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool MayBeReplaced(const QString& path)
{
#ifdef Q_OS_WIN
    // Renaming over a file opens it for deletion, which a program that holds it
    // open without sharing deletion refuses, as most programs do.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
#else
    // There, rename succeeds whoever has the file open; a folder that refuses it shows only when
    // the rename is tried.
    Q_UNUSED(path);
    return true;
#endif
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
    // The file already reaches that far. With 1000 bytes, offset 800 and length 100 need nothing,
    // while length 500 moves the end to 1300.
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
    // Put back even when the extension failed, since later writes start from this position.
    const bool returned = SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    return extended && returned;
#else
    // posix_fallocate returns its error and leaves errno alone, so the result itself is compared
    // with EINTR. A full disk thus shows before any of the content is written.
    int result;
    do {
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
    const std::optional<FileStatus> before = StatusOf(file);
    if (!before)
        return false;
    // Left out when nothing differs. An ordinary user cannot give a file to another owner, and the
    // function then fails before touching the mode.
    if ((before->Owner != status.Owner || before->Group != status.Group) &&
        ::fchown(handle, status.Owner, status.Group) != 0)
        return false;
    // After fchown, which clears the set-user-ID and set-group-ID bits. A user
    // outside the group has set-group-ID cleared without an error, so the
    // result is checked, not the call.
    if (::fchmod(handle, status.Mode) != 0)
        return false;
    // With mode 02664 and a user outside the group, fchmod succeeds but leaves 0664, and the
    // comparison gives false.
    const std::optional<FileStatus> after = StatusOf(file);
    return after && after->Owner == status.Owner && after->Group == status.Group &&
           after->Mode == status.Mode;
#endif
}

// When the system does not tell, the answer is the largest number, so a caller that compares a
// size with it finds no shortage.
std::uint64_t PhysicalMemory()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX memory{};
    // The call fails unless the structure's size is set beforehand.
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory))
        return std::numeric_limits<std::uint64_t>::max();
    return memory.ullTotalPhys;
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    // Widened before multiplying, as long may have 32 bits: 4194304 pages of 4096 bytes make
    // 17179869184.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#endif
}
