#include "config/envelope.h"

#include <cstring>

#include "platform/hex.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the signature line starting at start, or 0 when that line is not one.
size_t SignatureLineLength(const std::string& text, size_t start) {
    size_t p = start;
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p == text.size() || text[p] != '-') return 0;
    ++p;
    while (p < text.size() && IsBlank(text[p])) ++p;
    if (p == text.size() || text[p] != '=') return 0;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
    return p - start;
}
}  // namespace

void RemoveSignatureLines(std::string& text) {
    // In place: the lines kept move up over the ones cut out, and a text without signature lines
    // is only read.
    size_t kept = 0;
    size_t start = 0;
    while (start < text.size()) {
        if (const size_t length = SignatureLineLength(text, start)) {
            start += length;  // the line that moves up is examined in its turn
            continue;
        }
        // A line is only examined from its start: a lone CR inside it is part of it.
        const void* lineFeed = std::memchr(text.data() + start, '\n', text.size() - start);
        const size_t end =
            lineFeed ? static_cast<size_t>(static_cast<const char*>(lineFeed) - text.data()) + 1
                     : text.size();
        if (kept != start) std::memmove(text.data() + kept, text.data() + start, end - start);
        kept += end - start;
        start = end;
    }
    text.resize(kept);
}

void AppendSeparator(std::string& text) {
    const size_t length = text.size();
    if (length < 3) return;
    if (text[length - 1] != '\n') {
        text += "\r\n\r\n";
    } else if (text[length - 2] != '\n' && text[length - 3] != '\n') {
        text += "\r\n";
    }
}

std::string FormatSignatureLine(const uint8_t* signature, size_t length) {
    return "-=" + platform::HexText(signature, length) + "\r\n";
}
