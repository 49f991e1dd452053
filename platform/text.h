#pragma once
// Text helpers that every layer shares.
#include <string>
#include <string_view>

namespace platform {

namespace text_detail {
template <class Char>
std::basic_string<Char> ReplaceAll(std::basic_string_view<Char> text,
                                   std::basic_string_view<Char> from,
                                   std::basic_string_view<Char> to) {
    std::basic_string<Char> result;
    result.reserve(text.size());
    size_t start = 0;
    if (!from.empty()) {
        for (size_t found = text.find(from); found != text.npos; found = text.find(from, start)) {
            result.append(text, start, found - start);
            result.append(to);
            start = found + from.size();
        }
    }
    result.append(text, start);
    return result;
}
}  // namespace text_detail

// text with every occurrence of from replaced by to, in one pass from the left: the text put in
// is never searched again. An empty from replaces nothing.
inline std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return text_detail::ReplaceAll(text, from, to);
}
inline std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from,
                               std::wstring_view to) {
    return text_detail::ReplaceAll(text, from, to);
}

}  // namespace platform
