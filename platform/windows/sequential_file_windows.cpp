#include <windows.h>

#include "platform/sequential_file.h"

namespace platform {
namespace {
HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

SequentialFile::SequentialFile(const std::wstring& path)
    : handle_(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {
    // A zero character would cut the name short and open some other file.
    if (path.find(L'\0') != std::wstring::npos) return;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // Only a file on a disk has an end: a console (CON) or a pipe would be read for ever.
    if (GetFileType(file) != FILE_TYPE_DISK) {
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
    if (!ReadFile(AsHandle(handle_), buffer, chunk, &got, nullptr)) return -1;
    return got;
}

}  // namespace platform
