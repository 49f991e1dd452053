// Saving a document so that the file on disk is always either the old text or the new one,
// whole, and stays the file it was: its security, attributes, creation time and hard links.
#include <algorithm>

#include "platform/file_io.h"
#include "platform/windows/temporary_file.h"
#include "platform/windows/windows_handle.h"

namespace platform {
namespace {
using windows::CreateTemporaryBeside;
using windows::FinalPath;
using windows::Handle;
using windows::MoveOver;
using windows::RemoveStaleTemporaries;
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

// The file's bytes as they stand, to put back should writing over them fail; false when they
// cannot be read: then nothing can be put back.
bool ReadCurrentBytes(HANDLE file, std::string& bytes) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

// Makes bytes the whole content of the file, flushed to disk; ERROR_SUCCESS or the error.
DWORD WriteWhole(HANDLE file, std::string_view bytes) {
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !WriteAllAndFlush(file, bytes) ||
        !SetEndOfFile(file) || !FlushFileBuffers(file))
        return GetLastError();
    return ERROR_SUCCESS;
}

// Reserves the disk space for size bytes, so that a full disk shows before the file is touched;
// ERROR_SUCCESS also where the file system cannot reserve.
DWORD ReserveSpace(HANDLE file, size_t size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (size == 0 ||
        SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? error : ERROR_SUCCESS;
}

// Writing over the file itself keeps what a new file in its place would lose: its other names
// (hard links). The text is complete in memory before the first byte changes, and a write that
// fails half-way puts the old bytes back. Only a process killed during the write can leave a
// mix.
WriteResult WriteInPlace(const std::wstring& path, std::string_view bytes) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return Failure(GetLastError());
    std::string previous;
    const bool restorable = ReadCurrentBytes(file.get(), previous);
    DWORD error = ReserveSpace(file.get(), bytes.size());
    if (error == ERROR_SUCCESS) {
        error = WriteWhole(file.get(), bytes);
        if (error != ERROR_SUCCESS && restorable) WriteWhole(file.get(), previous);
    }
    return error == ERROR_SUCCESS ? WriteResult{} : Failure(error);
}
}  // namespace

// Windows makes a rename durable itself (MOVEFILE_WRITE_THROUGH); a directory cannot be flushed.
void SyncDirectoryOf(const std::string&) {}

WriteResult WriteFileAtomically(const std::string& requestedPath, std::string_view bytes) {
    const std::wstring path = FinalPath(WidePath(requestedPath));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure(ERROR_DIRECTORY);
    DWORD links = 1;
    if (exists) {
        // A file the user may not write is refused, even where the directory would let a new
        // file take its place.
        const Handle probe(CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe.valid()) return Failure(GetLastError());
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(probe.get(), &information))
            links = information.nNumberOfLinks;
    }

    RemoveStaleTemporaries(path);
    // A new file in its place would leave the other names with the old text.
    if (links > 1) return WriteInPlace(path, bytes);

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
