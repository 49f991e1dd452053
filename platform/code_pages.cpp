// What both builds know of code pages: their names, which ones workstations use, and how text
// shows the bytes a code page leaves undefined.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/codepage.h"
#include "platform/codepage_setting.h"
#include "platform/utf8_text.h"

namespace platform {
namespace {
// singleByte decides IsSingleByteCodePage, and so AsciiBytesAreCharacters.
struct KnownCodePage {
    unsigned number;
    bool singleByte;
};

// The ANSI code pages of Windows: Thai, Japanese, Simplified Chinese, Korean, Traditional
// Chinese, the nine of 1250 to 1258, and UTF-8 (the system-wide option of recent Windows).
constexpr KnownCodePage kKnownCodePages[] = {
    {874, true},  {932, false}, {936, false}, {949, false}, {950, false},
    {1250, true}, {1251, true}, {1252, true}, {1253, true}, {1254, true},
    {1255, true}, {1256, true}, {1257, true}, {1258, true}, {65001, false},
};

// A linear search over the fifteen entries. It returns nullptr for any number not listed, which
// ParseCodePage reports as unsupported.
const KnownCodePage* Known(unsigned codePage) {
    const auto found =
        std::find_if(std::begin(kKnownCodePages), std::end(kKnownCodePages),
                     [&](const KnownCodePage& known) { return known.number == codePage; });
    return found == std::end(kKnownCodePages) ? nullptr : found;
}

void AppendHexDigits(std::wstring& text, unsigned value, int digits) {
    wchar_t buffer[16];
    // %0*X writes at least `digits` upper-case hex digits, e.g. 0x41 with 4 gives 0041. Longer
    // values are written whole, not cut.
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%0*X", digits, value);
    text += buffer;
}
}  // namespace

std::string CodePageName(unsigned codePage) {
    if (codePage == 65001) return "UTF-8";
    return "Windows-" + std::to_string(codePage);
}

// This text is written out by hand to match kKnownCodePages, so a change to the table needs a
// change here too.
std::string SupportedCodePagesText() { return "874, 932, 936, 949, 950, 1250 to 1258 and 65001"; }

bool IsSingleByteCodePage(unsigned codePage) {
    const KnownCodePage* known = Known(codePage);
    return known && known->singleByte;
}

// In UTF-8 and in the single-byte pages, each byte below 0x80 is its ASCII character. In 932, 936,
// 949 and 950 such a byte can be the second byte of a double-byte character.
bool AsciiBytesAreCharacters(unsigned codePage) {
    return IsSingleByteCodePage(codePage) || codePage == 65001;
}

bool ParseCodePage(std::string_view text, unsigned& codePage, std::string& problem) {
    const size_t start = text.find_first_not_of(" \t");
    // The end trims '\r' as well, so " 1252\r" from a line read with CR LF still gives "1252".
    // Text made only of blanks leaves the number empty.
    const size_t end = text.find_last_not_of(" \t\r");
    const std::string_view number =
        start == std::string_view::npos ? std::string_view() : text.substr(start, end - start + 1);
    unsigned value = 0;
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // For unsigned values from_chars accepts no sign, and last must reach the end, so "1252x" and
    // "-1" fail. A value beyond unsigned's range sets an error.
    if (number.empty() || error != std::errc() || last != number.data() + number.size()) {
        problem = "'" + std::string(number) + "' is not a code page number (1252, 932, ...)";
        return false;
    }
    if (!Known(value)) {
        problem = "code page " + std::to_string(value) +
                  " is not the ANSI code page of a Windows workstation; the console converts " +
                  SupportedCodePagesText();
        return false;
    }
    codePage = value;
    return true;
}

std::wstring RefusedCharacterText(const DocumentEncoding& refused) {
    std::wstring text = L"\"";
    // The character, then its hex code with at least four digits, then its position: refused 0x3B1
    // at character 3 gives "α" (U+03B1, character 3).
    AppendWideCharacter(text, refused.refused);
    text += L"\" (U+";
    AppendHexDigits(text, static_cast<unsigned>(refused.refused), 4);
    return text + L", character " + std::to_wstring(refused.character) + L")";
}

std::wstring ShowEscapedBytes(std::wstring_view wide) {
    // Text without escaped bytes is returned unchanged. Otherwise each escaped byte is shown as c
    // - kEscapedByteBase in two hex digits between U+27E8 and U+27E9, e.g. ⟨81⟩.
    if (std::none_of(wide.begin(), wide.end(), IsEscapedByte)) return std::wstring(wide);
    std::wstring shown;
    shown.reserve(wide.size() + 8);
    for (const wchar_t c : wide) {
        if (!IsEscapedByte(c)) {
            shown += c;
            continue;
        }
        shown += L'\x27E8';
        AppendHexDigits(shown, static_cast<unsigned>(c - kEscapedByteBase), 2);
        shown += L'\x27E9';
    }
    return shown;
}

std::wstring DocumentToDisplay(std::string_view text) {
    return ShowEscapedBytes(DocumentToWide(text));
}

std::string CodePageSettingText(const CodePageSetting& setting) {
    return CodePageName(setting.codePage) + " (code page " + std::to_string(setting.codePage) +
           ", " + setting.origin + ")";
}

size_t Utf16Length(std::wstring_view text) {
#ifdef _WIN32
    return text.size();  // wchar_t is a UTF-16 unit here
#else
    // Here wchar_t holds a whole code point, and one above U+FFFF counts as two UTF-16 units, a
    // surrogate pair.
    size_t units = 0;
    for (const wchar_t c : text) units += static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1;
    return units;
#endif
}

}  // namespace platform
