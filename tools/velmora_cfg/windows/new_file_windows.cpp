/*
 * Reserves an output path on Windows by creating the file empty with CREATE_NEW, which fails
 * rather than open a file already there; ReleaseNewFile deletes it again.
 */
#include <windows.h>

#include "platform/windows/windows_handle.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/new_file.h"

namespace velmora_cfg {

bool ReserveNewFile(const std::string& path) {
    platform::windows::Handle file(CreateFileW(platform::windows::WidePath(path).c_str(),
                                               GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return true;
    const DWORD error = GetLastError();
    // Either code means the name is already taken; any other error is reported with the system's
    // own text.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        Complain(path, "exists already; give --force to replace it. The file was not changed.");
    else
        Complain(path, "cannot be created: " + platform::windows::SystemErrorText(error));
    return false;
}

void ReleaseNewFile(const std::string& path) {
    DeleteFileW(platform::windows::WidePath(path).c_str());
}

}  // namespace velmora_cfg
