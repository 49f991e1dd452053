/*
 * Helpers for the Windows backends: wide paths from the ANSI code page, links resolved to their
 * final path, and readable system error text.
 */
#include "platform/windows/windows_handle.h"

#include "platform/locale_text.h"

namespace platform::windows {

std::wstring WidePath(const std::string& path) { return LocaleToWide(path); }

std::wstring FinalPath(const std::wstring& path) {
    // Access 0 with full sharing and backup semantics opens files and folders alike, without
    // reading them or blocking other openers.
    const Handle file(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0);
    // A buffer that is too small makes the call return the size needed, terminating zero included.
    // A need of 300 against 260 resizes the buffer to 301 and asks again.
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()), 0);
    }
    // Failure, or a name that still does not fit, falls back to path unchanged.
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    return final;
}

std::string SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    // LocalFree also accepts the null pointer a failed call leaves.
    LocalFree(text);
    // Trailing breaks, blanks and full stops are stripped so the text fits inside a sentence. A
    // code with no text becomes "system error 1234".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    if (message.empty()) return "system error " + std::to_string(error);
    return WideToLocale(message);
}

}  // namespace platform::windows
