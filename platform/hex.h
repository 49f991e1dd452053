#pragma once
// Bytes as hexadecimal digits and back. The document's file holds lower-case digits (the
// signature line, hash texts) and reads either case; addresses escape bytes in upper case, as
// RFC 3986 asks.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class HexCase { Lower, Upper };

// Appends the two digits of byte, the high nibble first.
void AppendHexByte(std::string& text, uint8_t byte, HexCase digits = HexCase::Lower);

// Two lower-case digits per byte, in byte order.
std::string HexText(const uint8_t* bytes, size_t length);

// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

}  // namespace platform
