/*
 * Finds a reason in words why a path could not be read on Windows, checking in turn whether it
 * exists, is a directory, can be opened and is a disk file.
 */
#include <windows.h>

#include "platform/windows/windows_handle.h"
#include "tools/velmora_cfg/read_problem.h"

namespace velmora_cfg {

std::string WhyUnreadable(const std::string& path) {
    using platform::windows::SystemErrorText;
    const std::wstring name = platform::windows::WidePath(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "cannot be read: " + SystemErrorText(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "cannot be read: it is a directory";
    const platform::windows::Handle file(CreateFileW(name.c_str(), GENERIC_READ,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                     OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) return "cannot be read: " + SystemErrorText(GetLastError());
    // Pipes, consoles and devices can be opened but are not disk files.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return "cannot be read: it is not a regular file";
    // Every check passed, so no more particular reason is known.
    return "cannot be read";
}

}  // namespace velmora_cfg
