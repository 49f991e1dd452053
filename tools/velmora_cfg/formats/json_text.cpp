#include "tools/velmora_cfg/formats/json_text.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/locale_text.h"

namespace velmora_cfg {

namespace {
void AppendUnit(std::string& json, unsigned unit) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", unit & 0xffffu);
    json += escaped;
}

void AppendCharacter(std::string& json, unsigned c) {
    switch (c) {
        case '"':
            json += "\\\"";
            return;
        case '\\':
            json += "\\\\";
            return;
        case '\n':
            json += "\\n";
            return;
        case '\r':
            json += "\\r";
            return;
        case '\t':
            json += "\\t";
            return;
    }
    // Only printable ASCII is copied; DEL (0x7f), other control characters and anything non-ASCII
    // go out as escapes, so the output stays ASCII.
    if (c >= 0x20 && c < 0x7f) {
        json += static_cast<char>(c);
    } else if (c > 0x10ffff) {
        AppendUnit(json, 0xfffd);
    } else if (c > 0xffff) {
        AppendUnit(json, 0xd800 + ((c - 0x10000) >> 10));
        AppendUnit(json, 0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
        // Also reached by each half of a UTF-16 pair on Windows, which goes out unchanged and so
        // stays a pair.
        AppendUnit(json, c);
    }
}
}  // namespace

std::string JsonWideString(std::wstring_view text) {
    std::string json = "\"";
    for (const wchar_t c : text) AppendCharacter(json, static_cast<unsigned>(c));
    return json + "\"";
}

std::string JsonString(std::string_view text) {
    std::wstring wide = platform::LocaleToWide(text);
    // With 32-bit characters a surrogate can only stand for a byte the character set lacks;
    // with UTF-16 (Windows) surrogates come in pairs and are written as they are.
    if constexpr (sizeof(wchar_t) > 2)
        for (wchar_t& c : wide)
            if (c >= 0xd800 && c <= 0xdfff) c = 0xfffd;
    return JsonWideString(wide);
}

std::string JsonDocumentString(std::string_view text) {
    return JsonWideString(platform::DocumentToWide(text));
}

}  // namespace velmora_cfg
