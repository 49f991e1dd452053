#include "page/html_escape.h"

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
        html.append(text, start, i - start);
        html += entity;
        start = i + 1;
    }
    html.append(text, start);
}
