/*
 * Finds the folders the program works with on Windows: the folder of its own executable and the
 * shared and per-user data folders. Each is returned in the locale's narrow text with a trailing
 * separator, or empty when the system cannot supply it.
 */
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include "platform/locale_text.h"
#include "platform/program_dir.h"

namespace platform {
std::string ProgramDirectory() {
    // A path may be longer than MAX_PATH: grow the buffer until the name fits.
    std::wstring path(520, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the name was cut short. For a 700-unit path, 520
        // units come back as 520, so the buffer doubles to 1040 and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Either separator counts, and the result keeps it, so C:\a\b.exe gives C:\a\.
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    return WideToLocale(path.substr(0, separator + 1));
}

std::string SystemKeyDirectory() {
    wchar_t common[MAX_PATH];  // C:\ProgramData
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common)))
        return {};
    return WideToLocale(std::wstring(common) + L"\\Velmora\\");
}

std::string UserHistoryDirectory() {
    wchar_t local[MAX_PATH];  // C:\Users\NAME\AppData\Local
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)))
        return {};
    return WideToLocale(std::wstring(local) + L"\\Velmora\\history\\");
}

std::string WithTrailingSeparator(const std::string& directory) {
    // An empty directory stays empty instead of turning into a bare separator.
    if (directory.empty() || directory.back() == '\\' || directory.back() == '/') return directory;
    return directory + '\\';
}
}  // namespace platform
