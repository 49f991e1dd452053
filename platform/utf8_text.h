#pragma once
// UTF-8 whatever the locale and the code page of documents: the lists velmora-cfg imports, and
// the text of documents written by a console that stored the desktop's UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The length of the UTF-8 sequence at text[at] and its code point; 0 when it is not valid
// UTF-8 (overlong forms, surrogates and code points above U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& code);

// Appends the code point as one wide character, or as a surrogate pair where wchar_t has 16 bits.
void AppendWideCharacter(std::wstring& out, uint32_t code);

// The position of the first byte that is not part of valid UTF-8, or text.size().
size_t FirstNonUtf8(std::string_view text);

// UTF-8 as a wide string (UTF-16 where wchar_t has 16 bits); a byte that is not valid UTF-8
// becomes U+FFFD. The UTF-8 form of U+DC80..U+DCFF, which a checked text holds only where a
// JSON escape put a byte of a document that its code page does not define (platform/codepage.h),
// comes through as that escaped byte.
std::wstring WideFromUtf8(std::string_view text);

// Valid UTF-8 throughout with at least one character of two bytes or more: text that a
// single-byte code page would show as two or more characters each.
bool HoldsUtf8Sequences(std::string_view text);

}  // namespace platform
