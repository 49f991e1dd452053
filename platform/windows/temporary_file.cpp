/*
 * Carries out a save through a temporary file: create an unshared file beside the target, write
 * and flush it, then move it over the target. The temporary's name comes from the target's UTF-8
 * name and a random tag. RemoveStaleTemporaries finds leftovers by the same naming and deletes
 * those no open handle still guards.
 */
#include "platform/windows/temporary_file.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/save_temporary_name.h"

namespace platform::windows {
namespace {
// The folder part of path, with its separator; empty for a bare name.
std::wstring DirectoryOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    // Keeping the separator lets callers append a file name directly.
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// The temporary names hash the target's name in UTF-8: every name has one, whatever the
// ANSI code page can show.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    // This first call only measures the output. A failed conversion gives 0 and so an empty
    // string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

// Temporary names are ASCII.
std::wstring Widened(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
}  // namespace

Handle CreateTemporaryBeside(const std::wstring& path, std::wstring& temporary,
                             SECURITY_ATTRIBUTES* security) {
    const std::wstring directory = DirectoryOf(path);
    const std::string target = Utf8(path);
    std::random_device random;
    // A clash with an existing name draws a new tag. Any other outcome returns at once, with its
    // error left in GetLastError.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[16];
        // Each tag is 32 random bits as eight hex digits, so 0x1a2b becomes "00001a2b".
        std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
        temporary = directory + Widened(SaveTemporaryName(target, tag));
        // CREATE_NEW refuses to overwrite, and share mode 0 keeps every other opener out while the
        // handle lives; RemoveStaleTemporaries depends on both.
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    // After 100 clashes the handle is invalid and the last error is ERROR_FILE_EXISTS.
    return Handle();
}

void RemoveStaleTemporaries(const std::wstring& path) {
    const std::wstring directory = DirectoryOf(path);
    const std::string target = Utf8(path);
    WIN32_FIND_DATAW entry{};
    // A bare target name lists the current folder.
    const HANDLE listing = FindFirstFileExW((directory + L"*").c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        // Folders and reparse points are skipped, so only plain files are ever deleted.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (IsSaveTemporaryOf(Utf8(entry.cFileName), target))
            DeleteFileW((directory + entry.cFileName).c_str());  // refused while a save holds it
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

bool WriteAllAndFlush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts bytes in a DWORD, so at most 1 GiB goes per call; 3 GiB takes at least
        // three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // Zero bytes written is treated as failure, because the loop would otherwise never end.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) != 0;
}

DWORD MoveOver(const std::wstring& temporary, const std::wstring& path) {
    // Write-through makes the call return only once the move is flushed to disk.
    if (MoveFileExW(temporary.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    return GetLastError();
}

}  // namespace platform::windows
