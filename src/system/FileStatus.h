#pragma once

#include <cstdint>

// What the file system tells about one file.
struct FileStatus {
    enum class Kind { Regular, Folder, Other };

    Kind Type = Kind::Other;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // since the epoch, as finely as the file system keeps it
    // When the file's content or status last changed, which no program can
    // set back; 0 where the platform keeps no such time (Windows).
    std::int64_t ChangedNs = 0;
    std::uint64_t Device = 0; // the device and the inode tell which file it is
    std::uint64_t Inode = 0;
    std::uint64_t Links = 1;
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
    std::uint32_t Mode = 0; // permission bits, with set-user-ID, set-group-ID and sticky

    // The owner-write permission bit is off: read-only even for a user such as
    // root who may write the file anyway.
    bool IsReadOnly() const { return (Mode & 0200) == 0; }
    bool IsSameFile(const FileStatus& other) const
    {
        return Device == other.Device && Inode == other.Inode;
    }
};
