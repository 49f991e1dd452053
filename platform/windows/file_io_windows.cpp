// Whole-file reads with the Windows file API.
#include <io.h>

#include "platform/file_io.h"
#include "platform/windows/windows_handle.h"

namespace platform {
namespace {
using windows::Handle;
using windows::WidePath;
}  // namespace

// Empty bytes return true at once.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces are capped at 1 GiB because _write takes an unsigned count. A short write moves
        // past only the bytes it wrote.
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string SystemErrorText(int error) {
    return windows::SystemErrorText(static_cast<DWORD>(error));
}

ReadResult ReadRegularFile(const std::string& path, size_t maxSize, std::string& bytes) {
    // Backup semantics open a directory too, so that the answer says what stands there instead
    // of a bare "Access is denied"; a file opens the same with or without them.
    const Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // GetLastError is read straight after CreateFileW, before any other call can change it.
    if (!file.valid()) return {ReadStatus::CannotOpen, windows::SystemErrorText(GetLastError())};
    // Pipes and character devices are refused here.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return {ReadStatus::CannotOpen, "it is not a regular file"};
    BY_HANDLE_FILE_INFORMATION information{};
    // If the information cannot be read, the directory test is skipped and the read goes on.
    if (GetFileInformationByHandle(file.get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {ReadStatus::CannotOpen, "it is a directory"};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return {ReadStatus::CannotOpen, windows::SystemErrorText(GetLastError())};
    // An empty file leaves bytes untouched.
    if (size.QuadPart == 0) return {ReadStatus::Empty, ""};
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) return {ReadStatus::TooLarge, ""};
    // Only the size measured now is read; bytes the file gains later are ignored.
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    std::string reason = "it became shorter while it was read";
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) {
            reason = windows::SystemErrorText(GetLastError());
            break;
        }
        // Zero bytes before the measured size means the file shrank, which the default reason
        // reports.
        if (got == 0) break;
        done += got;
    }
    if (done == bytes.size()) return {};
    // A failed read never hands back a partial buffer.
    bytes.clear();
    return {ReadStatus::ShortRead, reason};
}

}  // namespace platform
