/*
 * Implements the ASCII-only case rules once, as templates over the character type. Equality lowers
 * each pair of characters with AsciiLower, and upper-casing copies the text and raises each
 * character with AsciiUpper. StartsWith compares only the first prefix.size() characters and fails
 * on shorter text.
 */
#include "platform/ascii_case.h"

#include <algorithm>

namespace platform {
namespace {
template <class Char>
bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

template <class Char>
std::basic_string<Char> Upper(std::basic_string_view<Char> text) {
    std::basic_string<Char> upper(text);
    for (Char& c : upper) c = AsciiUpper(c);
    return upper;
}
}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) { return Equal(a, b); }
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) { return Equal(a, b); }

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}

std::wstring ToUpperAscii(std::wstring_view text) { return Upper(text); }

}  // namespace platform
