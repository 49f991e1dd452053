// Documents' text on Linux, in the code page the administrator chose, converted by glibc's iconv.
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {
constexpr const char kWideCharacters[] = "WCHAR_T";
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

std::string IconvName(unsigned codePage) {
    return codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage);
}

// One direction of iconv, closed with its owner.
class Conversion {
public:
    Conversion(const char* to, const std::string& from) : cd_(iconv_open(to, from.c_str())) {}
    Conversion(const std::string& to, const char* from) : cd_(iconv_open(to.c_str(), from)) {}
    ~Conversion() {
        if (ok()) iconv_close(cd_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool ok() const { return cd_ != kNoConversion; }
    // Converts what it can; -1 with errno as iconv sets it at the first byte it cannot.
    size_t Convert(char*& in, size_t& inLeft, char*& out, size_t& outLeft) const {
        return iconv(cd_, &in, &inLeft, &out, &outLeft);
    }
    // Forgets any state, writing nothing.
    void Reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    // Writes what a stateful conversion still holds and starts afresh.
    size_t Flush(char*& out, size_t& outLeft) const {
        return iconv(cd_, nullptr, nullptr, &out, &outLeft);
    }

private:
    iconv_t cd_;
};

// A code page ready to use. A single-byte code page is kept as the character of each of its 256
// bytes, each taken from iconv alone (as Windows converts them: no byte joins its neighbour, where
// glibc would join a letter and a combining accent of 1258 into one character), and reading and
// writing are lookups. A multi-byte code page goes through iconv each time.
struct CodePageTables {
    unsigned codePage = 0;
    bool singleByte = false;
    std::array<wchar_t, 256> characters{};                 // the byte's character, or escaped
    std::vector<std::pair<wchar_t, unsigned char>> bytes;  // by character, for writing
};

wchar_t EscapedByte(unsigned char byte) { return static_cast<wchar_t>(kEscapedByteBase + byte); }

// The character of one byte alone, or its escaped form when the code page does not define it.
wchar_t CharacterOfByte(const Conversion& toWide, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    wchar_t out[4] = {};
    char* inAt = in;
    size_t inLeft = 1;
    char* outAt = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    const bool converted = toWide.Convert(inAt, inLeft, outAt, outLeft) != static_cast<size_t>(-1);
    toWide.Flush(outAt, outLeft);
    const size_t produced = (sizeof out - outLeft) / sizeof(wchar_t);
    return converted && inLeft == 0 && produced == 1 ? out[0] : EscapedByte(byte);
}

// Tables for codePage, or nullptr with problem when this system's iconv cannot convert it.
std::unique_ptr<CodePageTables> MakeTables(unsigned codePage, std::string* problem) {
    const Conversion toWide(kWideCharacters, IconvName(codePage));
    const Conversion fromWide(IconvName(codePage), kWideCharacters);
    if (!toWide.ok() || !fromWide.ok()) {
        if (problem)
            *problem = "this system's iconv cannot convert " + CodePageName(codePage) + " (" +
                       IconvName(codePage) + "): " + std::strerror(errno);
        return nullptr;
    }
    auto tables = std::make_unique<CodePageTables>();
    tables->codePage = codePage;
    tables->singleByte = IsSingleByteCodePage(codePage);
    if (!tables->singleByte) return tables;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const wchar_t c = CharacterOfByte(toWide, static_cast<unsigned char>(byte));
        tables->characters[byte] = c;
        if (!IsEscapedByte(c)) tables->bytes.emplace_back(c, static_cast<unsigned char>(byte));
    }
    std::stable_sort(tables->bytes.begin(), tables->bytes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return tables;
}

// Every code page used in this run keeps its tables until the process ends, so that the one in
// use can be read without a lock.
std::mutex g_tablesLock;
std::map<unsigned, std::unique_ptr<CodePageTables>> g_tables;
std::atomic<const CodePageTables*> g_inUse{nullptr};

const CodePageTables* TablesFor(unsigned codePage, std::string* problem) {
    const std::lock_guard<std::mutex> lock(g_tablesLock);
    std::unique_ptr<CodePageTables>& tables = g_tables[codePage];
    if (!tables) tables = MakeTables(codePage, problem);
    return tables.get();
}

const CodePageTables& InUse() {
    const CodePageTables* tables = g_inUse.load(std::memory_order_acquire);
    if (tables) return *tables;
    static const CodePageTables* const fallback = [] {
        const CodePageTables* made = TablesFor(kDefaultCodePage, nullptr);
        if (made) return made;
        // A system without glibc's converters: Windows-1252 still reads ASCII as itself.
        static CodePageTables ascii;
        ascii.codePage = kDefaultCodePage;
        ascii.singleByte = true;
        for (unsigned byte = 0; byte < 256; ++byte) {
            ascii.characters[byte] = byte < 0x80 ? static_cast<wchar_t>(byte)
                                                 : EscapedByte(static_cast<unsigned char>(byte));
            if (byte < 0x80)
                ascii.bytes.emplace_back(static_cast<wchar_t>(byte),
                                         static_cast<unsigned char>(byte));
        }
        return static_cast<const CodePageTables*>(&ascii);
    }();
    const CodePageTables* expected = nullptr;
    g_inUse.compare_exchange_strong(expected, fallback, std::memory_order_acq_rel);
    return *g_inUse.load(std::memory_order_acquire);
}

// The conversions of a multi-byte code page on this thread (an iconv descriptor keeps state and
// is not shared between threads).
struct ThreadConversions {
    unsigned codePage = 0;
    std::unique_ptr<Conversion> toWide, fromWide;
};

ThreadConversions& ConversionsFor(unsigned codePage) {
    thread_local ThreadConversions conversions;
    if (conversions.codePage != codePage || !conversions.toWide) {
        conversions.toWide = std::make_unique<Conversion>(kWideCharacters, IconvName(codePage));
        conversions.fromWide = std::make_unique<Conversion>(IconvName(codePage), kWideCharacters);
        conversions.codePage = codePage;
    }
    return conversions;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Where iconv writes next, in a buffer that grows when it runs out of room.
template <class Text>
class Output {
public:
    explicit Output(size_t units) : text_(units, typename Text::value_type{}) { Aim(0); }
    char*& at() { return out_; }
    size_t& left() { return left_; }
    // Twice the room, keeping what was written.
    void Grow() {
        const size_t written = Written();
        text_.resize(text_.size() * 2 + 16);
        Aim(written);
    }
    void Append(typename Text::value_type unit) {
        if (left_ < sizeof unit) Grow();
        std::memcpy(out_, &unit, sizeof unit);
        out_ += sizeof unit;
        left_ -= sizeof unit;
    }
    Text Take() {
        text_.resize(Written() / sizeof(typename Text::value_type));
        return std::move(text_);
    }

private:
    size_t Written() { return static_cast<size_t>(out_ - Base()); }
    char* Base() { return reinterpret_cast<char*>(text_.data()); }
    void Aim(size_t written) {
        out_ = Base() + written;
        left_ = text_.size() * sizeof(typename Text::value_type) - written;
    }

    Text text_;
    char* out_ = nullptr;
    size_t left_ = 0;
};

// The character that the bytes at text[at] begin, and how many bytes it takes; 0 when no run of
// one to four bytes there is exactly one character.
size_t CharacterAt(const Conversion& toWide, std::string_view text, size_t at, wchar_t& c) {
    for (size_t length = 1; length <= 4 && at + length <= text.size(); ++length) {
        char* in = const_cast<char*>(text.data() + at);
        size_t inLeft = length;
        wchar_t out[4] = {};
        char* outAt = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        toWide.Reset();
        const bool converted =
            toWide.Convert(in, inLeft, outAt, outLeft) != static_cast<size_t>(-1);
        toWide.Flush(outAt, outLeft);
        if (converted && inLeft == 0 && outLeft == sizeof out - sizeof(wchar_t)) {
            c = out[0];
            return length;
        }
    }
    return 0;
}

std::wstring MultiByteToWide(unsigned codePage, std::string_view text) {
    const Conversion& toWide = *ConversionsFor(codePage).toWide;
    if (toWide.ok()) {
        // Mostly no more characters than bytes; the buffer grows should a code page make more.
        Output<std::wstring> wide(text.size());
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        toWide.Reset();
        size_t converted = toWide.Convert(in, inLeft, wide.at(), wide.left());
        while (converted == static_cast<size_t>(-1) && errno == E2BIG) {
            wide.Grow();
            converted = toWide.Convert(in, inLeft, wide.at(), wide.left());
        }
        if (converted != static_cast<size_t>(-1) &&
            toWide.Flush(wide.at(), wide.left()) != static_cast<size_t>(-1))
            return wide.Take();
    }
    // Some bytes are no character here (a lone lead byte, a broken sequence), and where iconv
    // stopped does not always say which: the text is read one character at a time, and a byte
    // that begins none is kept alone.
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        wchar_t c = 0;
        if (const size_t length = toWide.ok() ? CharacterAt(toWide, text, at, c) : 0) {
            wide += c;
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at++]);
        wide += byte < 0x80 ? static_cast<wchar_t>(byte) : EscapedByte(byte);
    }
    return wide;
}

DocumentEncoding Refusal(std::wstring_view text, size_t at) {
    DocumentEncoding refused;
    refused.ok = false;
    refused.refused = static_cast<char32_t>(text[at]);
    refused.refusedAt = at;
    refused.character = at + 1;  // a wchar_t is a whole character here
    return refused;
}

DocumentEncoding SingleByteFromWide(const CodePageTables& tables, std::wstring_view text) {
    DocumentEncoding encoded;
    encoded.bytes.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0 && c < 0x80 && tables.characters[static_cast<size_t>(c)] == c) {
            encoded.bytes[i] = static_cast<char>(c);
        } else if (IsEscapedByte(c)) {
            encoded.bytes[i] = static_cast<char>(c - kEscapedByteBase);
        } else {
            const auto found = std::lower_bound(tables.bytes.begin(), tables.bytes.end(), c,
                                                [](const std::pair<wchar_t, unsigned char>& entry,
                                                   wchar_t k) { return entry.first < k; });
            if (found == tables.bytes.end() || found->first != c) return Refusal(text, i);
            encoded.bytes[i] = static_cast<char>(found->second);
        }
    }
    return encoded;
}

DocumentEncoding MultiByteFromWide(unsigned codePage, std::wstring_view text) {
    DocumentEncoding encoded;
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; })) {
        encoded.bytes.assign(text.begin(), text.end());
        return encoded;
    }
    const Conversion& fromWide = *ConversionsFor(codePage).fromWide;
    if (!fromWide.ok()) return Refusal(text, 0);
    // Two bytes a character in the double-byte code pages; the buffer grows for UTF-8's four.
    Output<std::string> bytes(text.size() * 2);
    size_t start = 0;
    while (start < text.size()) {
        if (IsEscapedByte(text[start])) {
            bytes.Append(static_cast<char>(text[start++] - kEscapedByteBase));
            continue;
        }
        size_t end = start;
        while (end < text.size() && !IsEscapedByte(text[end])) ++end;
        char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data() + start));
        size_t inLeft = (end - start) * sizeof(wchar_t);
        fromWide.Flush(bytes.at(), bytes.left());
        while (fromWide.Convert(in, inLeft, bytes.at(), bytes.left()) == static_cast<size_t>(-1)) {
            if (errno != E2BIG) return Refusal(text, end - inLeft / sizeof(wchar_t));
            bytes.Grow();
        }
        while (fromWide.Flush(bytes.at(), bytes.left()) == static_cast<size_t>(-1) &&
               errno == E2BIG)
            bytes.Grow();
        start = end;
    }
    encoded.bytes = bytes.Take();
    return encoded;
}
}  // namespace

unsigned DocumentCodePage() { return InUse().codePage; }

bool UseDocumentCodePage(unsigned codePage, std::string* problem) {
    std::string why;
    if (!ParseCodePage(std::to_string(codePage), codePage, why)) {
        if (problem) *problem = why;
        return false;
    }
    const CodePageTables* tables = TablesFor(codePage, problem);
    if (!tables) return false;
    g_inUse.store(tables, std::memory_order_release);
    return true;
}

std::wstring DocumentToWide(std::string_view text) {
    const CodePageTables& tables = InUse();
    if (tables.singleByte) {
        std::wstring wide(text.size(), L'\0');
        for (size_t i = 0; i < text.size(); ++i)
            wide[i] = tables.characters[static_cast<unsigned char>(text[i])];
        return wide;
    }
    if (IsAscii(text)) return std::wstring(text.begin(), text.end());
    return MultiByteToWide(tables.codePage, text);
}

DocumentEncoding WideToDocument(std::wstring_view text) {
    const CodePageTables& tables = InUse();
    if (tables.singleByte) return SingleByteFromWide(tables, text);
    return MultiByteFromWide(tables.codePage, text);
}

}  // namespace platform
