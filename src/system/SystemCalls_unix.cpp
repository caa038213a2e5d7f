/*
 * Carries out file, folder, lock, signal and memory requests with POSIX calls. Paths pass through
 * NativeFileName on their way to the kernel; descriptors from open go into a QFile through the
 * helpers of SystemCallsShared.h, and later calls take them back with handle(). Both StatusOf
 * functions end in ToFileStatus, and TakeOwnerAndMode checks its work through them.
 * HoldAgainstRemoval sets a lock that IsHeld and RemoveUnheld probe, so a file must be held before
 * others may find it and stay open as long as it needs protection.
 */
#include "NativeFileNames.h"
#include "SystemCalls.h"
#include "SystemCallsShared.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Type keeps its default for devices, pipes and sockets.
FileStatus ToFileStatus(const struct stat& buffer)
{
    FileStatus status;
    if ((buffer.st_mode & S_IFMT) == S_IFREG)
        status.Type = FileStatus::Kind::Regular;
    else if ((buffer.st_mode & S_IFMT) == S_IFDIR)
        status.Type = FileStatus::Kind::Folder;
    status.Size = static_cast<std::uint64_t>(buffer.st_size);
    // The cast comes first so that the product is 64 bits wide even where time_t is not: 2 s and 5
    // ns give 2000000005.
    status.ModifiedNs =
        static_cast<std::int64_t>(buffer.st_mtim.tv_sec) * 1000000000 + buffer.st_mtim.tv_nsec;
    status.ChangedNs =
        static_cast<std::int64_t>(buffer.st_ctim.tv_sec) * 1000000000 + buffer.st_ctim.tv_nsec;
    // Drops the file type and keeps the permission, set-ID and sticky bits, so that 0100644
    // becomes 0644, a value fchmod takes.
    status.Mode = buffer.st_mode & 07777;
    status.Device = static_cast<std::uint64_t>(buffer.st_dev);
    status.Inode = static_cast<std::uint64_t>(buffer.st_ino);
    status.Links = static_cast<std::uint64_t>(buffer.st_nlink);
    status.Owner = static_cast<std::uint32_t>(buffer.st_uid);
    status.Group = static_cast<std::uint32_t>(buffer.st_gid);
    return status;
}

// Makes the call again for as long as a signal interrupts it: calls that wait
// fail with EINTR when a signal arrives meanwhile, without having done a thing.
template <typename Call> auto RetryOnInterrupt(Call call)
{
    for (;;) {
        const auto result = call();
        // errno means something only after -1, so a call passed in must return -1 on failure and
        // set errno.
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace

// Not to be repeated on EINTR: Linux has freed the descriptor by then, and a second close could
// hit one just given to another thread.
void CloseFileHandle(int handle)
{
    ::close(handle);
}

bool OpenWithoutWaiting(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    const int access = mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY : O_RDONLY;
    const int handle = RetryOnInterrupt([&] {
        // With O_NONBLOCK, opening a pipe for writing fails at once when nobody reads it. The flag
        // stays on the descriptor, and WriteWithPatience relies on it to get EAGAIN instead of
        // blocking.
        return ::open(NativeFileName(path).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    return handle >= 0 && TakeHandle(file, handle, mode);
}

bool CreateNewFile(QFile& file, const QString& path)
{
    const int handle = RetryOnInterrupt([&] {
        // O_EXCL refuses a name already taken, even by a dangling symbolic link. The umask cuts
        // 0666 down: 022 leaves 0644.
        return ::open(NativeFileName(path).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    });
    return TakeNewFileHandle(file, handle, path);
}

bool CreateUnnamedFile(QFile& file, const QString& folder)
{
#ifdef O_TMPFILE
    const int handle = RetryOnInterrupt([&] {
        // O_EXCL must stay out here: with O_TMPFILE it would forbid naming the file later, and
        // NameUnnamedFile would fail.
        return ::open(NativeFileName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    });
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
    // The entry in /proc, such as /proc/self/fd/7, is a link to the open file; AT_SYMLINK_FOLLOW
    // makes linkat name the file behind it. linkat replaces nothing, so a taken name gives false.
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
    return RetryOnInterrupt([&] { return ::fsync(file.handle()); }) == 0;
}

bool SyncFolder(const QString& folder)
{
    const int handle =
        ::open(NativeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const int result = RetryOnInterrupt([&] { return ::fsync(handle); });
    ::close(handle);
    return result == 0;
}

bool RenameOver(const QString& from, const QString& to)
{
    // Both names must lie on one file system; rename fails across two.
    return ::rename(NativeFileName(from).constData(), NativeFileName(to).constData()) == 0;
}

bool RenameOverAndClose(QFile& file, const QString& from, const QString& to)
{
    // The lock lasts until close, so the file already has its new name when it becomes unheld. A
    // failed close also gives false, though `to` has been replaced by then.
    const bool renamed = RenameOver(from, to);
    file.close();
    return renamed && file.error() == QFileDevice::NoError;
}

bool RemoveFile(const QString& path)
{
    return ::unlink(NativeFileName(path).constData()) == 0;
}

std::uint32_t CurrentUserId()
{
    return static_cast<std::uint32_t>(::geteuid());
}

// Follows one link only: the path returned may itself be a symbolic link or name nothing.
std::optional<QString> SymbolicLinkTarget(const QString& path)
{
    const QByteArray name = NativeFileName(path);
    struct stat buffer;
    if (::lstat(name.constData(), &buffer) != 0 || !S_ISLNK(buffer.st_mode))
        return std::nullopt;
    // Some file systems, /proc among them, report size 0 for a link, hence the starting size of
    // 256.
    QByteArray target(buffer.st_size > 0 ? buffer.st_size : 256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(name.constData(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        // readlink cuts a long target without saying so, so a full buffer proves nothing and only
        // a shorter result is accepted. A target of 11 bytes fills the first buffer of 11, then
        // fits in 22 and is truncated to 11.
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
}

QStringList NamesBeginningWith(const QString& folder, const QString& prefix)
{
    // QDir would lose a folder's name that is not UTF-8.
    QStringList names;
    DIR* entries = ::opendir(NativeFileName(folder).constData());
    if (entries == nullptr)
        return names;
    // Compared as bytes, before decoding, so a name that is not valid text can still match.
    const QByteArray nativePrefix = NativeFileName(prefix);
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith(nativePrefix))
            names << FileNameFromNative(name);
    }
    ::closedir(entries);
    return names;
}

bool HoldAgainstRemoval(const QFileDevice& file)
{
    // The lock belongs to this opening of the file and ends when it is closed; LOCK_NB gives false
    // instead of waiting when another opening has it.
    return RetryOnInterrupt([&] { return ::flock(file.handle(), LOCK_EX | LOCK_NB); }) == 0;
}

bool IsHeld(const QString& path)
{
    const int handle = ::open(NativeFileName(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // A lock made through another opening conflicts even within this program. Other errors, as
    // from a file system without locks, count as not held. The probe itself holds the lock until
    // the close below.
    const bool held = ::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return held;
}

bool RemoveAndClose(QFile& file, const QString& path)
{
    // The result tells only whether the name went; the file is closed either way.
    const bool removed = RemoveFile(path);
    file.close();
    return removed;
}

bool RemoveUnheld(const QString& path)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a pipe from stalling
    // it before fstat can turn it down.
    const QByteArray name = NativeFileName(path);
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
}

bool WriteWithPatience(const QFileDevice& file, std::string_view bytes,
                       std::chrono::milliseconds& patience)
{
    while (!bytes.empty()) {
        const ssize_t written =
            RetryOnInterrupt([&] { return ::write(file.handle(), bytes.data(), bytes.size()); });
        if (written > 0) {
            // A pipe may take only a part: of 100000 bytes, 65536 taken leaves 34464 for the next
            // round.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // Patience is checked only once a write would block, so bytes that fit at once go out even
        // with none left. The check also keeps a negative timeout from poll, which would wait
        // without end.
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || patience.count() <= 0)
            return false;
        pollfd writable{file.handle(), POLLOUT, 0};
        QElapsedTimer waited;
        waited.start();
        const int ready = ::poll(&writable, 1, static_cast<int>(patience.count()));
        // Of 500 ms, a wait of 200 leaves 300 for later rounds and for the caller's next call.
        patience -= std::chrono::milliseconds(waited.elapsed());
        if (ready < 0 && errno != EINTR) // interrupted, it writes again with what patience is left
            return false;
    }
    return true;
}

void IgnoreSignalsOfFailedWrites()
{
    // Holds for the whole process and is inherited by programs it starts; the writes then fail
    // with EPIPE or EFBIG.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<FileStatus> StatusOf(const QString& path)
{
    struct stat buffer;
    if (::stat(NativeFileName(path).constData(), &buffer) != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
}

std::optional<FileStatus> StatusOf(const QFileDevice& file)
{
    struct stat buffer;
    if (::fstat(file.handle(), &buffer) != 0)
        return std::nullopt;
    return ToFileStatus(buffer);
}

bool HeldOpenByAnotherProgram(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

bool MayBeReplaced(const QString& path)
{
    Q_UNUSED(path);
    return true;
}

bool ReserveSpace(const QFileDevice& file, qint64 offset, qint64 length)
{
    // posix_fallocate gives its error rather than setting errno.
    return RetryOnInterrupt([&] {
               // Put into errno and turned into -1, the error takes the form RetryOnInterrupt
               // expects.
               errno = ::posix_fallocate(file.handle(), offset, length);
               return errno == 0 ? 0 : -1;
           }) == 0;
}

// On false the owner or mode may already have changed, as nothing is put back.
bool TakeOwnerAndMode(const QFileDevice& file, const FileStatus& status)
{
    const int handle = file.handle();
    const std::optional<FileStatus> before = StatusOf(file);
    if (!before)
        return false;
    // Skipped when both match already, so that an ordinary user needs no right to change them.
    if ((before->Owner != status.Owner || before->Group != status.Group) &&
        ::fchown(handle, status.Owner, status.Group) != 0)
        return false;
    // After fchown, which clears the set-user-ID and set-group-ID bits. A user
    // outside the group has set-group-ID cleared without an error, so the
    // result is checked, not the call.
    if (::fchmod(handle, status.Mode) != 0)
        return false;
    // If 02755 was asked for and the system left 0755, the modes differ and the result is false.
    const std::optional<FileStatus> after = StatusOf(file);
    return after && after->Owner == status.Owner && after->Group == status.Group &&
           after->Mode == status.Mode;
}

std::uint64_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    // Widened before multiplying, as long may have 32 bits: 4194304 pages of 4096 bytes make
    // 17179869184.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}
