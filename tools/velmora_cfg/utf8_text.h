#pragma once
// The lists velmora-cfg imports are UTF-8, whatever the locale: the tool reads them through
// these helpers and keeps documents in the locale's character set as the console does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora_cfg {

// The length of the UTF-8 sequence at text[at] and its code point; 0 when it is not valid
// UTF-8 (overlong forms, surrogates and code points above U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& code);

// The position of the first byte that is not part of valid UTF-8, or text.size().
size_t FirstNonUtf8(std::string_view text);

// UTF-8 as a wide string (UTF-16 where wchar_t has 16 bits); a byte that is not valid UTF-8
// becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace velmora_cfg
