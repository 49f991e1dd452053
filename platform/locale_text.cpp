/*
 * Converts locale text to wide and back with the C library's restartable conversions. A byte the
 * locale cannot decode is carried as an escaped wide character, and WideToLocale turns it back
 * into that byte.
 */
#include "platform/locale_text.h"

#include <climits>
#include <cwchar>

#include "platform/codepage.h"

namespace platform {

std::wstring LocaleToWide(std::string_view text) {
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

std::string WideToLocale(std::wstring_view text) {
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
        // After a failed wcrtomb the conversion state is unspecified, so it is reset before the
        // next character.
        if (used == static_cast<size_t>(-1)) {
            narrow.push_back('?');
            state = std::mbstate_t{};
        } else {
            narrow.append(buffer, used);
        }
    }
    return narrow;
}

}  // namespace platform
