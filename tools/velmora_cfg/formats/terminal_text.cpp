#include "tools/velmora_cfg/formats/terminal_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/codepage.h"
#include "platform/hex.h"
#include "platform/locale_text.h"

namespace velmora_cfg {

namespace {
void AppendEscaped(std::string& shown, std::string_view bytes) {
    for (const char c : bytes) {
        shown += "\\x";
        platform::AppendHexByte(shown, static_cast<uint8_t>(c));
    }
}

// A byte that starts no character of the locale is shown as it is, unless it is one of the
// C1 controls (0x80 to 0x9F), which a terminal in an 8-bit character set obeys.
bool IsStrayControl(unsigned char byte) { return byte >= 0x80 && byte < 0xA0; }

// Line feeds, tabs and the CR of a CR LF line end only lay out lines; a lone CR would let a
// line be written over another.
bool IsLineLayout(std::string_view text, size_t at, wchar_t c) {
    return c == L'\n' || c == L'\t' || (c == L'\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

bool IsStandardOutputATerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}
}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::mbstate_t state{};
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = 0;
        const size_t used = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        if (used == 0) {  // a zero byte
            AppendEscaped(shown, text.substr(i, 1));
            i += 1;
        } else if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            state = std::mbstate_t{};
            if (IsStrayControl(static_cast<unsigned char>(text[i])))
                AppendEscaped(shown, text.substr(i, 1));
            else
                shown += text[i];
            i += 1;
        } else {
            if (std::iswcntrl(static_cast<wint_t>(c)) && !IsLineLayout(text, i, c))
                AppendEscaped(shown, text.substr(i, used));
            else
                shown.append(text.substr(i, used));
            i += used;
        }
    }
    return shown;
}

void WriteOutput(std::string_view text) {
    if (IsStandardOutputATerminal()) {
        const std::string shown = EscapeControls(text);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
}

std::string ShownDocumentText(std::string_view text) {
    return platform::WideToLocale(platform::DocumentToDisplay(text));
}

}  // namespace velmora_cfg
