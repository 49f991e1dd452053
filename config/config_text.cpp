#include "config/config_text.h"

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

bool IsUnrestricted(const std::string& value) { return KeysEqual(value, "<unrestricted>"); }
}  // namespace

int NextPair(const char*& cursor, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    const char* p = SkipBlanksAndLineEnds(cursor);
    if (*p == '\0') {
        cursor = p;
        return PAIR_END;
    }
    if (*p == '#' || *p == ';' || (p[0] == '/' && p[1] == '/')) {
        cursor = SkipBlanksAndLineEnds(SkipToLineEnd(p));
        return PAIR_COMMENT;
    }

    const char* keyEnd = p;
    while (*keyEnd && !IsLineEnd(*keyEnd) && *keyEnd != '=') ++keyEnd;
    if (*keyEnd != '=' || keyEnd == p) {
        cursor = SkipToLineEnd(p);  // the line end is left for the next call
        return PAIR_BAD_LINE;
    }

    const char* keyLast = keyEnd;
    while (keyLast > p && IsBlank(keyLast[-1])) --keyLast;
    const char* valueStart = keyEnd + 1;
    while (IsBlank(*valueStart)) ++valueStart;
    const char* valueEnd = valueStart;
    while (*valueEnd && *valueEnd != '\r') ++valueEnd;  // a lone LF does not end a value
    const char* next = valueEnd;
    while (valueEnd > valueStart && IsBlank(valueEnd[-1])) --valueEnd;
    while (IsLineEnd(*next)) ++next;
    cursor = next;

    key.assign(p, keyLast);
    value.assign(valueStart, valueEnd);
    if (IsUnrestricted(value)) {
        key.clear();
        value.clear();
        return PAIR_COMMENT;
    }
    return key == "-" ? PAIR_SIGNATURE : PAIR_FOUND;
}

void ReadPairs(const char* text, PairList& pairs) {
    // A pair line is rarely shorter than 24 bytes; reserving for that avoids rehashing.
    pairs.reserve(pairs.size() + std::strlen(text) / 24);
    std::string key, value;
    for (;;) {
        const int status = NextPair(text, key, value);
        if (status == PAIR_END) return;
        if (status == PAIR_FOUND) pairs.addPair(std::move(key), std::move(value));
    }
}

std::optional<std::string> PairLineProblem(const std::string& key, const std::string& value) {
    auto breaksLine = [](const std::string& text) {
        return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    };
    if (key.empty()) return "the key is empty";
    if (breaksLine(key)) return "the key \"" + key + "\" holds a line break or a zero byte";
    if (key.find('=') != std::string::npos) return "the key \"" + key + "\" holds \"=\"";
    if (breaksLine(value)) return "the value of \"" + key + "\" holds a line break or a zero byte";
    return std::nullopt;
}

bool FormatPairLines(const PairList& pairs, std::string& text, std::string* problem) {
    std::string out;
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
