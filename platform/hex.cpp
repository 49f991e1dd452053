/*
 * Converts between bytes and hexadecimal digits by table lookup; HexText builds on AppendHexByte
 * with its lower-case default.
 */
#include "platform/hex.h"

namespace platform {

void AppendHexByte(std::string& text, uint8_t byte, HexCase digits) {
    static const char kLower[] = "0123456789abcdef";
    static const char kUpper[] = "0123456789ABCDEF";
    const char* const table = digits == HexCase::Lower ? kLower : kUpper;
    // byte >> 4 takes the high nibble and byte & 0xF the low one: 0xA7 gives 'a' then '7'.
    text += table[byte >> 4];
    text += table[byte & 0xF];
}

std::string HexText(const uint8_t* bytes, size_t length) {
    std::string text;
    text.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) AppendHexByte(text, bytes[i]);
    return text;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace platform
