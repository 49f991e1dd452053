#include "platform/natural_order.h"

#include "platform/ascii_case.h"

namespace platform {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The run of digits at the start of text, without its leading zeros.
std::wstring_view Number(std::wstring_view text, size_t& length) {
    length = 0;
    while (length < text.size() && IsDigit(text[length])) ++length;
    size_t zeros = 0;
    while (zeros + 1 < length && text[zeros] == L'0') ++zeros;
    return text.substr(zeros, length - zeros);
}

// Negative, zero or positive as a comes before, with or after b: numbers by value (a longer
// number without leading zeros is the larger), the rest ignoring the case of A to Z.
int Compare(std::wstring_view a, std::wstring_view b) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            size_t aLength = 0;
            size_t bLength = 0;
            const std::wstring_view aNumber = Number(a, aLength);
            const std::wstring_view bNumber = Number(b, bLength);
            if (aNumber.size() != bNumber.size()) return aNumber.size() < bNumber.size() ? -1 : 1;
            if (const int order = aNumber.compare(bNumber); order != 0) return order;
            a.remove_prefix(aLength);
            b.remove_prefix(bLength);
            continue;
        }
        const wchar_t x = AsciiLower(a.front());
        const wchar_t y = AsciiLower(b.front());
        if (x != y) return x < y ? -1 : 1;
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

}  // namespace

bool NaturalLess(std::wstring_view a, std::wstring_view b) {
    const int order = Compare(a, b);
    // Equal to the reader (file2 and file02, Tool and tool): the plain order decides.
    return order != 0 ? order < 0 : a < b;
}

}  // namespace platform
