/*
 * Builds a FileStamp from Windows' by-handle file information: the volume serial number, the
 * 64-bit file index, the size and the last write time. ReadFileStamp opens the path for its
 * attributes only and passes the handle to ReadOpenFileStamp.
 */
#include "platform/file_stamp.h"
#include "platform/windows/windows_handle.h"

namespace platform {

// file carries a HANDLE as an integer.
std::optional<FileStamp> ReadOpenFileStamp(intptr_t file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(file), &information))
        return std::nullopt;
    FileStamp stamp;
    stamp.volume = information.dwVolumeSerialNumber;
    // The high and low 32-bit halves are joined into one 64-bit value.
    stamp.index = (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    stamp.size = (uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    // A FILETIME counts 100-nanosecond intervals since 1601, kept here as one signed number.
    stamp.modified =
        static_cast<int64_t>((uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                             information.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    // No access asked but the attributes, and every sharing allowed: looking never stands in
    // another program's way.
    const windows::Handle file(CreateFileW(windows::WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                           nullptr));
    // A missing or unopenable path gives no stamp.
    if (!file.valid()) return std::nullopt;
    // The handle closes only when file goes out of scope, after the stamp has been read.
    return ReadOpenFileStamp(reinterpret_cast<intptr_t>(file.get()));
}

}  // namespace platform
