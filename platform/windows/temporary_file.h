#pragma once
// The temporary file a save writes beside its target before it takes the target's place in one
// move (WriteFileAtomically, and the key files of velmora-cfg), under the name
// save_temporary_name.h gives.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/windows/windows_handle.h"

namespace platform::windows {

// A new, empty file beside path that nobody else can open while the handle lives (no sharing),
// for writing, with security (nullptr: the folder's); its name goes to temporary. An invalid
// handle, with the last error, when none could be created.
Handle CreateTemporaryBeside(const std::wstring& path, std::wstring& temporary,
                             SECURITY_ATTRIBUTES* security = nullptr);

// Removes what saves of path killed before their end left beside it. A save under way holds its
// temporary file open without sharing, and the system closes it when the process dies: a
// temporary file that can be deleted is a killed save's.
void RemoveStaleTemporaries(const std::wstring& path);

// Writes all of bytes and flushes them to the disk; false, with the last error, when it fails.
bool WriteAllAndFlush(HANDLE file, std::string_view bytes);

// Moves the complete temporary file over path in one step, durably; the file keeps its own
// security. ERROR_SUCCESS or the error.
DWORD MoveOver(const std::wstring& temporary, const std::wstring& path);

}  // namespace platform::windows
