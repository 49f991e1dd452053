// Whole-file reads and atomic saves with the Windows file API.
#include <io.h>

#include "platform/file_io.h"
#include "platform/windows/temporary_file.h"
#include "platform/windows/windows_handle.h"

namespace platform {
namespace {
using windows::CreateTemporaryBeside;
using windows::Handle;
using windows::MoveOver;
using windows::WidePath;
using windows::WriteAllAndFlush;

bool IsAccessError(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
           error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_PRIVILEGE_NOT_HELD;
}

WriteResult Failure(DWORD error) {
    return {IsAccessError(error) ? WriteResult::AccessDenied : WriteResult::Failed,
            static_cast<int>(error), windows::SystemErrorText(error)};
}

// The file a link at path leads to; path itself when it is no link or does not exist yet.
std::wstring FinalPath(const std::wstring& path) {
    const Handle file(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0);
    }
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    return final;
}

// Puts temporary in the place of path. An existing file keeps its security descriptor, its
// attributes and its creation time, as if it had been written in place.
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& path, bool exists) {
    if (exists) {
        if (ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        // File systems that cannot replace (some network shares) can still rename.
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_INVALID_PARAMETER)
            return error;
    }
    return MoveOver(temporary, path);
}
}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Windows makes a rename durable itself (MOVEFILE_WRITE_THROUGH); a directory cannot be flushed.
void SyncDirectoryOf(const std::string&) {}

std::string SystemErrorText(int error) {
    return windows::SystemErrorText(static_cast<DWORD>(error));
}

ReadResult ReadRegularFile(const std::string& path, size_t maxSize, std::string& bytes) {
    // Backup semantics open a directory too, so that the answer says what stands there instead
    // of a bare "Access is denied"; a file opens the same with or without them.
    const Handle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return {ReadStatus::CannotOpen, windows::SystemErrorText(GetLastError())};
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return {ReadStatus::CannotOpen, "it is not a regular file"};
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file.get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {ReadStatus::CannotOpen, "it is a directory"};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return {ReadStatus::CannotOpen, windows::SystemErrorText(GetLastError())};
    if (size.QuadPart == 0) return {ReadStatus::Empty, ""};
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize) return {ReadStatus::TooLarge, ""};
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
        if (got == 0) break;
        done += got;
    }
    if (done == bytes.size()) return {};
    bytes.clear();
    return {ReadStatus::ShortRead, reason};
}

WriteResult WriteFileAtomically(const std::string& requestedPath, std::string_view bytes) {
    const std::wstring path = FinalPath(WidePath(requestedPath));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure(ERROR_DIRECTORY);
    if (exists) {
        // A file the user may not write is refused, even where the directory would let a new
        // file take its place.
        const Handle probe(CreateFileW(path.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe.valid()) return Failure(GetLastError());
    }

    std::wstring temporary;
    Handle file = CreateTemporaryBeside(path, temporary);
    if (!file.valid()) return Failure(GetLastError());
    DWORD error = ERROR_SUCCESS;
    if (!WriteAllAndFlush(file.get(), bytes)) error = GetLastError();
    if (!file.Close() && error == ERROR_SUCCESS) error = GetLastError();
    if (error == ERROR_SUCCESS) error = MoveIntoPlace(temporary, path, exists);
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temporary.c_str());
        return Failure(error);
    }
    // Windows' replace keeps them already; Wine's and a rename do not.
    if (exists) SetFileAttributesW(path.c_str(), attributes);
    return {};
}

}  // namespace platform
