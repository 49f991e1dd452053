/*
 * Fills a FileStamp from stat data, by path with stat, which follows symbolic links, or by open
 * descriptor with fstat. Both share one conversion, and both give nullopt when the call fails.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace platform {
namespace {
FileStamp StampOf(const struct stat& status) {
    FileStamp stamp;
    stamp.volume = static_cast<uint64_t>(status.st_dev);
    stamp.index = static_cast<uint64_t>(status.st_ino);
    stamp.size = static_cast<uint64_t>(status.st_size);
    // Joins the seconds and nanoseconds of the last write into one count: 2 s and 5 ns give
    // 2000000005.
    stamp.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                     static_cast<int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}
}  // namespace

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return StampOf(status);
}

std::optional<FileStamp> ReadOpenFileStamp(intptr_t file) {
    struct stat status {};
    if (fstat(static_cast<int>(file), &status) != 0) return std::nullopt;
    return StampOf(status);
}

}  // namespace platform
