#pragma once
// What tells a file from another one put in its place, and a file written since it was last
// looked at from the same file untouched: its identity on its volume, its size and the time of
// its last write.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileStamp {
    // Device and inode on POSIX; volume serial number and file index on Windows.
    uint64_t volume = 0;
    uint64_t index = 0;
    uint64_t size = 0;
    // The last write: nanoseconds since 1970 on POSIX, 100-nanosecond ticks since 1601 on
    // Windows; only ever compared with another stamp of the same system.
    int64_t modified = 0;

    // The same file, whatever was written to it since: an atomic save of another program puts
    // a new file in its place, a write in place keeps it.
    bool SameFile(const FileStamp& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file path names (a symbolic link followed); none when nothing is there or it
// cannot be looked at.
std::optional<FileStamp> ReadFileStamp(const std::string& path);
// The stamp of a file this process holds open: a descriptor on POSIX, a HANDLE on Windows (as
// _get_osfhandle gives it).
std::optional<FileStamp> ReadOpenFileStamp(intptr_t file);

}  // namespace platform
