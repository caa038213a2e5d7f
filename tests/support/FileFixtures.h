#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>
#include <sys/stat.h>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// What the file-system tests make beside regular files. Hard links, the
// owner-write bit and exact file times exist on every platform; named pipes,
// symbolic links, owners and the other mode bits only on POSIX systems, and
// a test that needs them skips on Windows, saying what is missing there.

// A second name for the file at existing.
inline bool MakeHardLink(const QString& existing, const QString& link)
{
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(link.utf16()),
                           reinterpret_cast<const wchar_t*>(existing.utf16()), nullptr) != 0;
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) ==
           0;
#endif
}

// Windows keeps only the owner-write bit, as the read-only attribute.
inline bool SetMode(const QString& path, uint mode)
{
#ifdef Q_OS_WIN
    const int access = (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
    return _wchmod(reinterpret_cast<const wchar_t*>(path.utf16()), access) == 0;
#else
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
#endif
}

// A file's access and modification times, as finely as the file system keeps
// them (Qt's times stop at milliseconds).
struct FileTimes {
#ifdef Q_OS_WIN
    FILETIME access;
    FILETIME modified;
#else
    timespec access;
    timespec modified;
#endif
};

inline std::optional<FileTimes> TimesOf(const QString& path)
{
#ifdef Q_OS_WIN
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(path.utf16()), GetFileExInfoStandard,
                              &data))
        return std::nullopt;
    return FileTimes{data.ftLastAccessTime, data.ftLastWriteTime};
#else
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileTimes{status.st_atim, status.st_mtim};
#endif
}

inline bool SetTimes(const QString& path, const FileTimes& times)
{
#ifdef Q_OS_WIN
    const HANDLE file = CreateFileW(
        reinterpret_cast<const wchar_t*>(path.utf16()), FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(file, nullptr, &times.access, &times.modified) != 0;
    CloseHandle(file);
    return set;
#else
    const timespec both[2] = {times.access, times.modified};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, 0) == 0;
#endif
}

// The modification time moved on by whole seconds, to a whole second.
inline FileTimes ModifiedLater(FileTimes times, int seconds)
{
#ifdef Q_OS_WIN
    constexpr std::uint64_t TicksPerSecond = 10000000;
    std::uint64_t ticks =
        (std::uint64_t{times.modified.dwHighDateTime} << 32) | times.modified.dwLowDateTime;
    ticks = (ticks / TicksPerSecond + static_cast<std::uint64_t>(seconds)) * TicksPerSecond;
    times.modified.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    times.modified.dwLowDateTime = static_cast<DWORD>(ticks);
#else
    times.modified = {times.modified.tv_sec + seconds, 0};
#endif
    return times;
}

// The process may give files away and read every file.
inline bool RunsAsRoot()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0;
#endif
}

#ifndef Q_OS_WIN
inline bool MakeSymbolicLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

inline bool MakePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

inline bool SetOwner(const QString& path, uint owner)
{
    return ::chown(QFile::encodeName(path).constData(), owner, owner) == 0;
}
#endif
