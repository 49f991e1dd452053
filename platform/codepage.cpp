#include "platform/codepage.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace platform {
namespace {
constexpr wchar_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Windows-1252 0x80 to 0x9F; the five bytes it leaves undefined stand for the C1 control of the
// same value, as Windows converts them.
constexpr wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::wstring Windows1252ToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80]
                                                   : static_cast<wchar_t>(byte));
    }
    return wide;
}
}  // namespace

std::wstring AnsiToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    std::mbstate_t state{};
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = 0;
        const size_t used = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        if (used == 0) {  // an embedded zero byte
            wide.push_back(L'\0');
            i += 1;
        } else if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            wide.push_back(
                static_cast<wchar_t>(kEscapedByteBase + static_cast<unsigned char>(text[i])));
            state = std::mbstate_t{};
            i += 1;
        } else {
            wide.push_back(c);
            i += used;
        }
    }
    return wide;
}

std::string WideToAnsi(std::wstring_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (const wchar_t c : text) {
        if (IsEscapedByte(c)) {
            narrow.push_back(static_cast<char>(c - kEscapedByteBase));
            continue;
        }
        const size_t used = std::wcrtomb(buffer, c, &state);
        if (used == static_cast<size_t>(-1)) {
            narrow.push_back('?');  // not representable, as the system conversion does
            state = std::mbstate_t{};
        } else {
            narrow.append(buffer, used);
        }
    }
    return narrow;
}

std::wstring AnsiToDisplayText(std::string_view text) {
    std::wstring wide = AnsiToWide(text);
    if (std::any_of(wide.begin(), wide.end(), IsEscapedByte)) return Windows1252ToWide(text);
    return wide;
}

size_t Utf16Length(std::wstring_view text) {
    size_t units = 0;
    for (const wchar_t c : text) units += static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1;
    return units;
}
}  // namespace platform
