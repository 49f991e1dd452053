#include <windows.h>

#include "platform/sequential_file.h"
#include "platform/windows/windows_handle.h"

namespace platform {
namespace {
HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

SequentialFile::SequentialFile(const std::wstring& path)
    : handle_(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {
    // A zero character would cut the name short and open some other file.
    if (path.find(L'\0') != std::wstring::npos) {
        problem_ = windows::SystemErrorText(ERROR_INVALID_NAME);
        return;
    }
    // Backup semantics open a directory too, so that it is named as such instead of a bare
    // "Access is denied"; a file opens the same with or without them.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        problem_ = windows::SystemErrorText(GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // Only a file on a disk has an end: a console (CON) or a pipe would be read for ever.
    if (GetFileType(file) != FILE_TYPE_DISK)
        problem_ = "it is not a regular file";
    else if (GetFileInformationByHandle(file, &information) &&
             (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        problem_ = "it is a directory";
    if (!problem_.empty()) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
}

SequentialFile::~SequentialFile() {
    if (IsOpen()) CloseHandle(AsHandle(handle_));
}

bool SequentialFile::IsOpen() const { return AsHandle(handle_) != INVALID_HANDLE_VALUE; }

uint64_t SequentialFile::Size() const {
    LARGE_INTEGER size{};
    return IsOpen() && GetFileSizeEx(AsHandle(handle_), &size) && size.QuadPart > 0
               ? static_cast<uint64_t>(size.QuadPart)
               : 0;
}

int64_t SequentialFile::Read(void* buffer, size_t size) {
    DWORD got = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(AsHandle(handle_), buffer, chunk, &got, nullptr)) {
        problem_ = windows::SystemErrorText(GetLastError());
        return -1;
    }
    return got;
}

}  // namespace platform
