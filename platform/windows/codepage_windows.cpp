// Documents' text on Windows: the system's ANSI code page (code page 0, CP_ACP), as the
// workstations of the same network read it.
#include <windows.h>

#include <algorithm>

#include "platform/codepage.h"

namespace platform {
namespace {
bool IsLeadSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Converts bytes when they form whole characters of the code page; false otherwise.
bool ConvertStrictly(std::string_view bytes, std::wstring& wide) {
    const int size = static_cast<int>(bytes.size());
    const int units =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0) return false;
    const size_t start = wide.size();
    wide.resize(start + static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data() + start,
                        units);
    return true;
}

size_t LongestCharacter() {
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 0 ? info.MaxCharSize : 1;
}

// Appends text without escaped bytes in the code page; false, appending nothing, when the code
// page lacks one of its characters. No best fit: a character the code page lacks is never
// written as a look-alike or as the default character "?".
bool AppendStrictly(std::wstring_view text, std::string& narrow) {
    if (text.empty()) return true;
    // UTF-8 takes no best-fit flag and reports no default character: it refuses what it cannot
    // write (a lone surrogate) instead.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int units = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, flags, text.data(), units, nullptr, 0, nullptr,
                                          utf8 ? nullptr : &usedDefault);
    if (bytes <= 0 || usedDefault) return false;
    const size_t start = narrow.size();
    narrow.resize(start + static_cast<size_t>(bytes));
    const int written =
        WideCharToMultiByte(CP_ACP, flags, text.data(), units, narrow.data() + start, bytes,
                            nullptr, utf8 ? nullptr : &usedDefault);
    if (written != bytes || usedDefault) {
        narrow.resize(start);
        return false;
    }
    return true;
}

// The first character of text (a surrogate pair is one) that the code page cannot hold.
DocumentEncoding Refusal(std::wstring_view text, size_t from, size_t to) {
    std::string scratch;
    size_t at = from;
    while (at < to) {
        const size_t length =
            IsLeadSurrogate(text[at]) && at + 1 < to && IsTrailSurrogate(text[at + 1]) ? 2 : 1;
        if (!AppendStrictly(text.substr(at, length), scratch)) break;
        at += length;
    }
    if (at >= to) at = from;  // the run failed whole but no character alone: name its first
    DocumentEncoding refused;
    refused.ok = false;
    refused.refusedAt = at;
    refused.refused = static_cast<char32_t>(text[at]);
    if (IsLeadSurrogate(text[at]) && at + 1 < text.size() && IsTrailSurrogate(text[at + 1]))
        refused.refused = 0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) +
                          (static_cast<char32_t>(text[at + 1]) - 0xDC00);
    refused.character = 1;
    for (size_t i = 0; i < at; ++i)
        if (!(IsTrailSurrogate(text[i]) && !IsEscapedByte(text[i]) && i > 0 &&
              IsLeadSurrogate(text[i - 1])))
            ++refused.character;
    return refused;
}

// Windows reads the bytes a single-byte code page leaves undefined (0x81, 0x8D, 0x8F, 0x90 and
// 0x9D in 1252) as the C1 control of the same number. No text of a workstation holds one, and
// iconv refuses them on Linux: they are carried as undefined bytes there, and so here. A
// single-byte code page gives one unit per byte.
void EscapeUndefinedBytes(std::string_view text, std::wstring& wide) {
    if (wide.size() != text.size()) return;
    for (size_t i = 0; i < wide.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && byte <= 0x9F && wide[i] == byte)
            wide[i] = static_cast<wchar_t>(kEscapedByteBase + byte);
    }
}
}  // namespace

unsigned DocumentCodePage() { return GetACP(); }

bool UseDocumentCodePage(unsigned codePage, std::string* problem) {
    if (codePage == GetACP()) return true;
    if (problem)
        *problem =
            "this build reads and writes configuration files in the system's ANSI code "
            "page, " +
            std::to_string(GetACP());
    return false;
}

std::wstring DocumentToWide(std::string_view text) {
    std::wstring wide;
    if (text.empty()) return wide;
    if (ConvertStrictly(text, wide)) {
        if (LongestCharacter() == 1) EscapeUndefinedBytes(text, wide);
        return wide;
    }
    // Some bytes are not characters of a multibyte code page (a lone lead byte, a broken
    // sequence): take the text one character at a time and carry those bytes through.
    const size_t longest = LongestCharacter();
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 1;
        while (length <= longest && i + length <= text.size() &&
               !ConvertStrictly(text.substr(i, length), wide))
            ++length;
        if (length > longest || i + length > text.size()) {
            wide.push_back(
                static_cast<wchar_t>(kEscapedByteBase + static_cast<unsigned char>(text[i])));
            length = 1;
        }
        i += length;
    }
    return wide;
}

DocumentEncoding WideToDocument(std::wstring_view text) {
    DocumentEncoding encoded;
    size_t i = 0;
    while (i < text.size()) {
        if (IsEscapedByte(text[i])) {
            encoded.bytes.push_back(static_cast<char>(text[i] - kEscapedByteBase));
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsEscapedByte(text[end])) ++end;
        if (!AppendStrictly(text.substr(i, end - i), encoded.bytes)) return Refusal(text, i, end);
        i = end;
    }
    return encoded;
}

}  // namespace platform
