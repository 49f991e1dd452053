// The ANSI code page of Windows (code page 0, CP_ACP) is the 8-bit character set of documents.
#include <windows.h>

#include <algorithm>

#include "platform/codepage.h"

namespace platform {
namespace {
constexpr wchar_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Converts bytes when they form whole characters of the code page; false otherwise.
bool ConvertStrictly(std::string_view bytes, std::wstring& wide) {
    const int size = static_cast<int>(bytes.size());
    const int units =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0) return false;
    const size_t start = wide.size();
    wide.resize(start + static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data() + start,
                        units);
    return true;
}

size_t LongestCharacter() {
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 0 ? info.MaxCharSize : 1;
}
}  // namespace

std::wstring AnsiToWide(std::string_view text) {
    std::wstring wide;
    if (text.empty() || ConvertStrictly(text, wide)) return wide;
    // Some bytes are not characters of a multibyte code page (a lone lead byte, a broken
    // sequence): take the text one character at a time and carry those bytes through.
    const size_t longest = LongestCharacter();
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 1;
        while (length <= longest && i + length <= text.size() &&
               !ConvertStrictly(text.substr(i, length), wide))
            ++length;
        if (length > longest || i + length > text.size()) {
            wide.push_back(
                static_cast<wchar_t>(kEscapedByteBase + static_cast<unsigned char>(text[i])));
            length = 1;
        }
        i += length;
    }
    return wide;
}

std::string WideToAnsi(std::wstring_view text) {
    std::string narrow;
    size_t i = 0;
    while (i < text.size()) {
        if (IsEscapedByte(text[i])) {
            narrow.push_back(static_cast<char>(text[i] - kEscapedByteBase));
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsEscapedByte(text[end])) ++end;
        const int units = static_cast<int>(end - i);
        // No flags: characters the code page lacks become its default character, as the
        // system's own conversion does.
        const int bytes =
            WideCharToMultiByte(CP_ACP, 0, text.data() + i, units, nullptr, 0, nullptr, nullptr);
        const size_t start = narrow.size();
        narrow.resize(start + static_cast<size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0)
            WideCharToMultiByte(CP_ACP, 0, text.data() + i, units, narrow.data() + start, bytes,
                                nullptr, nullptr);
        i = end;
    }
    return narrow;
}

std::wstring AnsiToDisplayText(std::string_view text) {
    std::wstring wide = AnsiToWide(text);
    if (std::none_of(wide.begin(), wide.end(), IsEscapedByte)) return wide;
    // Code page 1252 gives every byte a character, so this conversion cannot fail.
    constexpr UINT kWindows1252 = 1252;
    const int size = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(kWindows1252, 0, text.data(), size, nullptr, 0);
    if (units <= 0) return wide;
    std::wstring shown(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(kWindows1252, 0, text.data(), size, shown.data(), units);
    return shown;
}

// wchar_t is a UTF-16 unit here.
size_t Utf16Length(std::wstring_view text) { return text.size(); }
}  // namespace platform
