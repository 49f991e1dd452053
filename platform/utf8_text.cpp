/*
 * Decodes UTF-8 one sequence at a time in DecodeUtf8, which the other functions call in a loop.
 * FirstNonUtf8 stops at the first failure, and HoldsUtf8Sequences rejects any failure while noting
 * whether any sequence was longer than one byte. WideFromUtf8 first checks each failure for the
 * three-byte form of an escaped byte and keeps it as that one unit; any other failure becomes
 * U+FFFD, one byte at a time.
 */
#include "platform/utf8_text.h"

#include <optional>

#include "platform/codepage.h"

namespace platform {

namespace {
// The UTF-8 form of U+DC80..U+DCFF (ED B2 80 to ED B3 BF) as its escaped byte.
std::optional<wchar_t> EscapedByteAt(std::string_view text, size_t at) {
    // The caller keeps at below text.size(), so the subtraction cannot wrap.
    if (text.size() - at < 3 || static_cast<unsigned char>(text[at]) != 0xed) return std::nullopt;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second < 0xb2 || second > 0xb3 || (third & 0xc0) != 0x80) return std::nullopt;
    // ED B2 80 gives 0xD000 | (0x32 << 6) | 0 = 0xDC80, and ED B3 BF gives 0xDCFF.
    const auto code = static_cast<wchar_t>(0xd000 | ((second & 0x3f) << 6) | (third & 0x3f));
    // DecodeUtf8 refuses surrogates, so these bytes reach here only as a failed sequence.
    return IsEscapedByte(code) ? std::optional<wchar_t>(code) : std::nullopt;
}
}  // namespace

// Reads text[at] unchecked: at must be below text.size().
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        // For C3 A9 the payload is 3, then (3 << 6) | 0x29 = 0xE9, which is at least the minimum
        // of 0x80, so the length is 2.
        length = 2, code = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte or F8..FF in lead position starts no sequence.
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

void AppendWideCharacter(std::wstring& out, uint32_t code) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (code >= 0x10000) {
            // U+1F600 minus 0x10000 is 0xF600, which gives D83D and DE00.
            out += static_cast<wchar_t>(0xd800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xdc00 + ((code - 0x10000) & 0x3ff));
            return;
        }
    }
    out += static_cast<wchar_t>(code);
}

size_t FirstNonUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) return at;
        at += length;
    }
    return text.size();
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring wide;
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            if (const std::optional<wchar_t> escaped = EscapedByteAt(text, at)) {
                wide += *escaped;
                at += 3;
                continue;
            }
            // A truncated E2 82 at the end gives two U+FFFD, one for each byte.
            AppendWideCharacter(wide, 0xfffd);
            ++at;
            continue;
        }
        AppendWideCharacter(wide, code);
        at += length;
    }
    return wide;
}

bool HoldsUtf8Sequences(std::string_view text) {
    bool sequence = false;
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) return false;
        // ASCII-only text and empty text give false.
        sequence = sequence || length > 1;
        at += length;
    }
    return sequence;
}

}  // namespace platform
