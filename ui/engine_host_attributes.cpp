// Reading a start tag's attributes as written, because wxHtml upper-cases unquoted values and
// the page's element names (name=btnEdit3) must keep their case.
#include <cwctype>
#include <map>
#include <string>

#include "ui/engine_host.h"

namespace {

// Turns the text between '&' and ';' into its character: one of six names, or a decimal (#...) or
// hex (#x...) code.
std::wstring DecodeEntity(std::wstring_view entity) {
    static const std::map<std::wstring_view, wchar_t> named = {
        {L"amp", L'&'},  {L"lt", L'<'},    {L"gt", L'>'},
        {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", L'\u00A0'}};
    if (const auto found = named.find(entity); found != named.end())
        return std::wstring(1, found->second);
    // A lone "#" is not numeric. "#x" leaves no digits, so stoul throws and the text is kept as
    // written.
    if (entity.size() > 1 && entity[0] == L'#') {
        const bool hex = entity[1] == L'x' || entity[1] == L'X';
        const std::wstring digits(entity.substr(hex ? 2 : 1));
        try {
            size_t used = 0;
            const unsigned long code = std::stoul(digits, &used, hex ? 16 : 10);
            // used must cover every digit, so trailing junk is rejected. Zero and codes above the
            // Unicode range also fall through to the literal form.
            if (used == digits.size() && code > 0 && code <= 0x10FFFF)
                return std::wstring(1, static_cast<wchar_t>(code));
        } catch (const std::exception&) {
        }
    }
    return L"&" + std::wstring(entity) + L";";  // not an entity we know: keep it as written
}

std::wstring DecodeEntities(std::wstring_view text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // For an '&', end is the next ';' anywhere after it; every other character gets npos.
        const size_t end = text[i] == L'&' ? text.find(L';', i) : std::wstring_view::npos;
        // With no ';', or one more than ten characters on, only the '&' is copied and the scan
        // goes on from the next character. "&amp;" has end - i = 4 and is decoded.
        if (end == std::wstring_view::npos || end - i > 10) {
            out.push_back(text[i]);
            continue;
        }
        out += DecodeEntity(text.substr(i + 1, end - i - 1));
        // The loop's ++i then steps past the ';'.
        i = end;
    }
    return out;
}

}  // namespace

// Names and values keep their case, and values have entities decoded. An attribute with no '='
// gets an empty value. Every pass of the loop consumes at least one character, so it always ends.
std::vector<RawAttribute> ParseRawAttributes(std::wstring_view tag) {
    std::vector<RawAttribute> attributes;
    size_t i = 0;
    auto atEnd = [&] { return i >= tag.size() || tag[i] == L'>'; };
    auto skipBlanks = [&] {
        while (i < tag.size() && std::iswspace(tag[i])) ++i;
    };

    // Steps over '<' and the element's name; attributes start after the first blank.
    if (i < tag.size() && tag[i] == L'<') ++i;
    while (!atEnd() && !std::iswspace(tag[i])) ++i;  // the tag's own name

    for (;;) {
        skipBlanks();
        if (atEnd()) break;
        if (tag[i] == L'/') {  // <input ... />
            ++i;
            continue;
        }
        RawAttribute attribute;
        while (!atEnd() && !std::iswspace(tag[i]) && tag[i] != L'=' && tag[i] != L'/')
            attribute.name.push_back(tag[i++]);
        skipBlanks();
        if (!atEnd() && tag[i] == L'=') {
            ++i;
            skipBlanks();
            if (i < tag.size() && (tag[i] == L'"' || tag[i] == L'\'')) {
                const wchar_t quote = tag[i++];
                // An unclosed quote takes the rest of the tag as the value. A '>' inside quotes is
                // part of the value.
                const size_t close = std::min(tag.find(quote, i), tag.size());
                attribute.value = DecodeEntities(tag.substr(i, close - i));
                // Moves past the closing quote. With none, i goes beyond size, which atEnd treats
                // as the end.
                i = close + 1;
            } else {
                // An unquoted value runs to the next blank or '>'.
                const size_t start = i;
                while (!atEnd() && !std::iswspace(tag[i])) ++i;
                attribute.value = DecodeEntities(tag.substr(start, i - start));
            }
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}
