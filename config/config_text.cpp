#include "config/config_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

const char* SkipBlanksAndLineEnds(const char* p) {
    while (IsBlank(*p) || IsLineEnd(*p)) ++p;
    return p;
}

const char* SkipToLineEnd(const char* p) {
    while (*p && !IsLineEnd(*p)) ++p;
    return p;
}

// The bytes a key runs up to: "=", a line end, or the end of the text. A table, because this
// scan visits most bytes of a large file.
constexpr auto kEndsKey = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {'\0', '\r', '\n', '='}) ends[c] = true;
    return ends;
}();

const char* SkipToKeyEnd(const char* p) {
    while (!kEndsKey[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

bool IsUnrestricted(std::string_view value) { return KeysEqual(value, "<unrestricted>"); }
}  // namespace

PairStatus NextPair(const char*& cursor, std::string_view& key, std::string_view& value) {
    key = {};  // two assignments: a chained one makes GCC read back what it just wrote
    value = {};
    const char* p = SkipBlanksAndLineEnds(cursor);
    if (*p == '\0') {
        cursor = p;
        return PAIR_END;
    }
    if (*p == '#' || *p == ';' || (p[0] == '/' && p[1] == '/')) {
        cursor = SkipBlanksAndLineEnds(SkipToLineEnd(p));
        return PAIR_COMMENT;
    }

    const char* keyEnd = SkipToKeyEnd(p);
    if (*keyEnd != '=' || keyEnd == p) {
        cursor = SkipToLineEnd(p);  // the line end is left for the next call
        return PAIR_BAD_LINE;
    }

    const char* keyLast = keyEnd;
    while (keyLast > p && IsBlank(keyLast[-1])) --keyLast;
    const char* valueStart = keyEnd + 1;
    while (IsBlank(*valueStart)) ++valueStart;
    // A lone LF does not end a value: only CR or the end of the text does.
    const char* valueEnd = valueStart + std::strcspn(valueStart, "\r");
    const char* next = valueEnd;
    while (valueEnd > valueStart && IsBlank(valueEnd[-1])) --valueEnd;
    while (IsLineEnd(*next)) ++next;
    cursor = next;

    const std::string_view readValue(valueStart, static_cast<size_t>(valueEnd - valueStart));
    if (IsUnrestricted(readValue)) return PAIR_COMMENT;
    key = std::string_view(p, static_cast<size_t>(keyLast - p));
    value = readValue;
    return key == "-" ? PAIR_SIGNATURE : PAIR_FOUND;
}

PairStatus NextPair(const char*& cursor, std::string& key, std::string& value) {
    std::string_view keyRead, valueRead;
    const PairStatus status = NextPair(cursor, keyRead, valueRead);
    key.assign(keyRead);
    value.assign(valueRead);
    return status;
}

void ReadPairs(const char* text, PairList& pairs) {
    PairLoader loader(pairs);
    std::string_view key, value;
    for (;;) {
        const PairStatus status = NextPair(text, key, value);
        if (status == PAIR_END) return;
        if (status == PAIR_FOUND) loader.add(key, value);
    }
}

namespace {
// Whether a line feed in a value is followed by what the signing step takes for the start of a
// signature line (blanks, "-", blanks, "="), which it would cut out of the value.
bool StartsSignatureLineAfterLineFeed(std::string_view value) {
    for (size_t feed = value.find('\n'); feed != std::string_view::npos;
         feed = value.find('\n', feed + 1)) {
        size_t p = feed + 1;
        while (p < value.size() && IsBlank(value[p])) ++p;
        if (p == value.size() || value[p] != '-') continue;
        ++p;
        while (p < value.size() && IsBlank(value[p])) ++p;
        if (p < value.size() && value[p] == '=') return true;
    }
    return false;
}
}  // namespace

std::optional<std::string> PairLineProblem(std::string_view key, std::string_view value) {
    // Plain loops: find_first_of looks each byte up in the set with a call of its own, which
    // made saving a large document slow.
    auto breaksKey = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    };
    // A value runs up to the first CR: a lone LF reads back as part of it.
    auto breaksValue = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\0'; });
    };
    auto theKey = [&] { return "the key \"" + std::string(key) + "\""; };
    if (key.empty()) return "the key is empty";
    if (breaksKey(key)) return theKey() + " holds a line break or a zero byte";
    if (key.find('=') != std::string_view::npos) return theKey() + " holds \"=\"";
    if (breaksValue(value))
        return "the value of \"" + std::string(key) + "\" holds a line break or a zero byte";
    if (StartsSignatureLineAfterLineFeed(value))
        return "the value of \"" + std::string(key) +
               "\" holds a line that would read as a signature line";
    return std::nullopt;
}

bool FormatPairLines(const PairList& pairs, std::string& text, std::string* problem) {
    size_t length = 0;
    pairs.forEachInInsertionOrder(
        [&](const Pair& pair) { length += pair.key().size() + 1 + pair.value().size() + 2; });
    std::string out;
    out.reserve(length);
    bool ok = true;
    pairs.forEachInInsertionOrder([&](const Pair& pair) {
        if (!ok) return;
        if (auto why = PairLineProblem(pair.key(), pair.value())) {
            ok = false;
            if (problem) *problem = std::move(*why);
            return;
        }
        out.append(pair.key()).append(1, '=').append(pair.value()).append("\r\n");
    });
    if (ok) text = std::move(out);
    return ok;
}
