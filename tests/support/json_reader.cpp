#include "tests/support/json_reader.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {
class JsonParser {
public:
    // Holds a string_view, so the caller's text must outlive the parser; ParseJson uses it within
    // a single call.
    explicit JsonParser(std::string_view text) : text_(text) {}

    JsonValue Document() {
        JsonValue value = Value();
        SkipBlanks();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    // The offset is where reading stopped, e.g. "JSON: unexpected end at offset 12".
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
    }
    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips blanks itself so no caller has to, and throws at the end of the text so callers can
    // index text_[at_] after it.
    char Peek() {
        SkipBlanks();
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++at_;
    }
    // Skips no blanks; Value calls it only after Peek has moved at_ to a non-blank. substr stops
    // at the end, so a short tail simply fails to match.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    JsonValue Value() {
        const char c = Peek();
        JsonValue value;
        if (c == '{')
            value.value = Object();
        else if (c == '[')
            value.value = Array();
        else if (c == '"')
            value.value = String();
        else if (Literal("true"))
            value.value = true;
        else if (Literal("false"))
            value.value = false;
        else if (Literal("null"))
            value.value = nullptr;
        else
            value.value = Number();
        return value;
    }

    std::shared_ptr<JsonObject> Object() {
        auto object = std::make_shared<JsonObject>();
        Expect('{');
        // The comma operator consumes the closing brace and then returns the object, so "{}"
        // yields an empty object.
        if (Peek() == '}') return ++at_, object;
        for (;;) {
            if (Peek() != '"') Fail("expected a member name");
            std::string key = String();
            Expect(':');
            // emplace keeps the first value and reports false on a repeated name, which is turned
            // into an error.
            if (!object->emplace(key, Value()).second) Fail("member named twice: " + key);
            if (Peek() == '}') return ++at_, object;
            Expect(',');
        }
    }

    std::shared_ptr<JsonArray> Array() {
        auto array = std::make_shared<JsonArray>();
        Expect('[');
        if (Peek() == ']') return ++at_, array;
        for (;;) {
            array->push_back(Value());
            if (Peek() == ']') return ++at_, array;
            Expect(',');
        }
    }

    // Collects a run of characters that may form a number, then requires strtod to consume all of
    // it: "12e3" reads 12000, while "1.2.3" fails because strtod stops at the second dot, and an
    // unrecognized first character gives an empty run and fails.
    double Number() {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() &&
               std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos)
            ++at_;
        const std::string digits(text_.substr(start, at_ - start));
        char* end = nullptr;
        const double number = std::strtod(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size()) Fail("not a value");
        return number;
    }

    // Reads exactly four hex digits in either case, most significant first: "00e9" gives 0xe9.
    unsigned Hex4() {
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return code;
    }

    // Writes the code point as one to four UTF-8 bytes by range: 0xe9 becomes 0xc3 0xa9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | (code >> 6)), out += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += char(0xe0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xf0 | (code >> 18)), out += char(0x80 | ((code >> 12) & 0x3f));
            out += char(0x80 | ((code >> 6) & 0x3f)), out += char(0x80 | (code & 0x3f));
        }
    }

    // Bytes other than escapes are copied as they are, so UTF-8 already in the text passes through
    // unchanged.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"') return out;
            // JSON allows no raw control character below 0x20 inside a string; it must be escaped.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = Hex4();
                    if (code >= 0xd800 && code < 0xdc00) {
                        if (!Literal("\\u")) Fail("lone surrogate");
                        const unsigned low = Hex4();
                        if (low < 0xdc00 || low > 0xdfff) Fail("lone surrogate");
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    } else if (code >= 0xdc00 && code <= 0xdfff) {
                        Fail("lone surrogate");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
    }

    std::string_view text_;
    size_t at_ = 0;
};
}  // namespace

JsonValue ParseJson(std::string_view text) { return JsonParser(text).Document(); }

}  // namespace testing_support
