/*
 * Escapes text for HTML. Wide text is first converted to the documents' code page, and each
 * character the code page refuses becomes a decimal character reference.
 */
#include "page/html_escape.h"

#include "platform/codepage.h"

void AppendHtmlEscaped(std::string& html, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
        }
        // Copies the run since the last escaped character in one append; the tail after the last
        // one is appended after the loop.
        html.append(text, start, i - start);
        html += entity;
        start = i + 1;
    }
    html.append(text, start);
}

void AppendHtmlEscaped(std::string& html, std::wstring_view text) {
    while (!text.empty()) {
        const platform::DocumentEncoding encoded = platform::WideToDocument(text);
        if (encoded) {
            AppendHtmlEscaped(html, encoded.bytes);
            return;
        }
        AppendHtmlEscaped(html, platform::WideToDocument(text.substr(0, encoded.refusedAt)).bytes);
        html += "&#" + std::to_string(encoded.refused) + ";";
        // Where wchar_t is 16 bits, a character above U+FFFF takes two units, so refusing U+1F600
        // skips refusedAt + 2.
        const size_t units = encoded.refused >= 0x10000 && sizeof(wchar_t) == 2 ? 2 : 1;
        text.remove_prefix(encoded.refusedAt + units);
    }
}
