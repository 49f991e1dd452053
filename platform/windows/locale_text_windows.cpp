// Text of this machine on Windows: the system's ANSI code page, which is also the code page of
// the configuration files this build writes.
#include <windows.h>

#include "platform/codepage.h"
#include "platform/locale_text.h"

namespace platform {

std::wstring LocaleToWide(std::string_view text) { return DocumentToWide(text); }

std::string WideToLocale(std::wstring_view text) {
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

}  // namespace platform
