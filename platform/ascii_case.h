#pragma once
// The case of the ASCII letters A to Z, and only of them. Keys, resource names, device names and
// HTML names match this way on every system and in every locale: the C library's tolower and
// towlower follow the user's locale, where a Turkish one lowers I to a dotless i. Every other
// character, those beyond ASCII included, compares and stays as it is.
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

std::wstring ToUpperAscii(std::wstring_view text);

}  // namespace platform
