/*
 * Parses a JSON text into a JsonValue tree with a recursive-descent Reader: ReadDocument skips a
 * byte order mark and blanks, then ReadValue picks a reader by the first character, and the object
 * and array readers call ReadValue again for what they hold. All readers advance one shared
 * position, at_. Every failure goes through Fail, which stores the problem with the line and
 * column of at_ and returns false, so each caller returns false at once. The value count and
 * nesting depth are checked against JsonLimits as each value is entered. Numbers are kept as the
 * text written.
 */
#include "tools/velmora_cfg/formats/json_reader.h"

#include <cstdint>

#include "platform/codepage.h"
#include "platform/utf8_text.h"

namespace velmora_cfg {

// A linear search in written order; the reader refuses a duplicate name, so at most one member can
// match.
const JsonValue* JsonValue::Member(std::string_view name) const {
    for (const auto& [memberName, member] : members)
        if (memberName == name) return &member;
    return nullptr;
}

namespace {

// Encodes code as one to four UTF-8 bytes by range; for example U+00E9 gives 0xc3 0xa9. Callers
// pass at most 0x10FFFF, the largest value a surrogate pair yields.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Holds the text as a view, so text must outlive the Reader; limits_ is a reference and must
// outlive it too.
class Reader {
public:
    Reader(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

    // On failure only problem is set; value keeps whatever was read before the problem.
    bool ReadDocument(JsonValue& value, std::string& problem) {
        // Only a byte order mark at the very start is skipped; one anywhere else fails as an
        // unexpected value.
        if (text_.substr(0, 3) == "\xef\xbb\xbf") at_ = 3;
        // SkipBlanks always returns true so it can sit in the chain; the final test makes trailing
        // non-blank text an error with at_ on its first byte.
        const bool read = SkipBlanks() && ReadValue(value, 0) && SkipBlanks() &&
                          (at_ == text_.size() || Fail("text after the JSON value"));
        if (!read) problem = problem_;
        return read;
    }

private:
    bool Fail(const std::string& what) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at_ && i < text_.size(); ++i) {
            // Columns count characters, not the bytes that follow a UTF-8 lead byte.
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text_[i]) & 0xc0) != 0x80) {
                ++column;
            }
        }
        problem_ =
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    // Callers check AtEnd first; Peek does not.
    char Peek() const { return text_[at_]; }

    // Only the four JSON blanks are skipped; other whitespace, such as a form feed, stops the
    // skip.
    bool SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++at_;
        return true;
    }

    // Where value starts, counted on from the previous value's start: counting from the start
    // of the text for every value would cost the square of its size.
    void MarkStart(JsonValue& value) {
        // Correct only while at_ never moves back between calls. The one step back, in ReadObject,
        // happens just before Fail and is followed by no further MarkStart.
        while (lineScan_ < at_) {
            if (text_[lineScan_] == '\n') {
                ++line_;
                column_ = 1;
            } else if ((static_cast<unsigned char>(text_[lineScan_]) & 0xc0) != 0x80) {
                ++column_;
            }
            ++lineScan_;
        }
        value.line = line_, value.column = column_;
    }

    bool ReadValue(JsonValue& value, size_t depth) {
        if (AtEnd()) return Fail("a value is missing: the text ends");
        // Counted before the value is stored, so a text of many tiny values stops at maxValues.
        // Member names are not counted.
        if (++values_ > limits_.maxValues)
            return Fail("more than " + std::to_string(limits_.maxValues) + " values");
        MarkStart(value);
        // Only the first character is checked here; ReadWord checks the whole word. A false value
        // relies on boolean's default of false.
        switch (Peek()) {
            case '{':
                return ReadObject(value, depth + 1);
            case '[':
                return ReadArray(value, depth + 1);
            case '"':
                value.kind = JsonValue::Kind::String;
                return ReadString(value.text);
            case 't':
                value.kind = JsonValue::Kind::Bool;
                value.boolean = true;
                return ReadWord("true");
            case 'f':
                value.kind = JsonValue::Kind::Bool;
                return ReadWord("false");
            case 'n':
                // Leaves kind at its default, Null.
                return ReadWord("null");
        }
        // A leading '+' or '.' falls through to the generic error.
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ReadNumber(value);
        return Fail(
            "a value is expected here (a string, number, object, array, true, false "
            "or null)");
    }

    bool ReadWord(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return Fail(
                "a value is expected here (a string, number, object, array, true, "
                "false or null)");
        at_ += word.size();
        return true;
    }

    bool Digits() {
        const size_t start = at_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++at_;
        // Requires at least one digit; the || turns an empty run into the failure.
        return at_ > start || Fail("a digit is expected in the number");
    }

    // Follows the JSON number grammar: an optional minus, then either a lone 0 or digits, then an
    // optional fraction and exponent. In "01" only "0" is read, and the 1 then fails in the
    // caller.
    bool ReadNumber(JsonValue& value) {
        const size_t start = at_;
        value.kind = JsonValue::Kind::Number;
        if (Peek() == '-') ++at_;
        if (!AtEnd() && Peek() == '0') {
            ++at_;
        } else if (!Digits()) {
            return false;
        }
        if (!AtEnd() && Peek() == '.') {
            ++at_;
            if (!Digits()) return false;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++at_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++at_;
            if (!Digits()) return false;
        }
        // The number is kept as written, with nothing converted, so its range and precision are
        // left to whoever reads text.
        value.text = text_.substr(start, at_ - start);
        return true;
    }

    bool ReadHex4(uint32_t& unit) {
        unit = 0;
        // at_ advances with each digit, so on a bad digit the error points at that digit; after
        // success at_ is past all four.
        for (int i = 0; i < 4; ++i, ++at_) {
            if (AtEnd()) return Fail("the text ends inside a \\u escape");
            const char c = Peek();
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("a \\u escape needs four hexadecimal digits");
        }
        return true;
    }

    // After "\u": one character, a surrogate pair counting as one. \udc80 to \udcff alone are
    // the bytes of a document that its code page does not define, as show --json writes them
    // (and Python's "surrogateescape"): kept, in the UTF-8 form that WideFromUtf8 takes back.
    bool ReadUnicodeEscape(std::string& out) {
        uint32_t unit = 0;
        if (!ReadHex4(unit)) return false;
        // These lone low surrogates are a document's undefined bytes, so they are kept instead of
        // being refused by the next check.
        if (platform::IsEscapedByte(static_cast<wchar_t>(unit))) {
            AppendUtf8(out, unit);
            return true;
        }
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return Fail("a \\u escape holds the second half of a surrogate pair alone");
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (text_.substr(at_, 2) != "\\u")
                return Fail("a \\u escape holds the first half of a surrogate pair alone");
            at_ += 2;
            uint32_t low = 0;
            if (!ReadHex4(low)) return false;
            if (low < 0xdc00 || low > 0xdfff)
                return Fail("a \\u escape holds the first half of a surrogate pair alone");
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        }
        AppendUtf8(out, unit);
        return true;
    }

    bool ReadEscape(std::string& out) {
        // On entry at_ is on the backslash.
        ++at_;  // the backslash
        if (AtEnd()) return Fail("the text ends inside a string");
        const char c = Peek();
        ++at_;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                return ReadUnicodeEscape(out);
        }
        // Steps back so the error points at the unknown escape letter rather than past it.
        --at_;
        return Fail(std::string("unknown escape \\") + c + " in a string");
    }

    // Appends the decoded characters to out without clearing it. Raw characters are copied as
    // their UTF-8 bytes once platform::DecodeUtf8 has accepted them.
    bool ReadString(std::string& out) {
        ++at_;  // the opening quote
        while (true) {
            if (AtEnd()) return Fail("the text ends inside a string (a closing \" is missing)");
            const unsigned char c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!ReadEscape(out)) return false;
                continue;
            }
            // Bytes 0x00 to 0x1F must be written as escapes; bytes from 0x80 up go to the UTF-8
            // check.
            if (c < 0x20) return Fail("a control character in a string must be escaped");
            uint32_t code = 0;
            // A length of 0 means the bytes at at_ are not valid UTF-8; any other length is the
            // number of bytes to copy.
            const size_t length = platform::DecodeUtf8(text_, at_, code);
            if (length == 0) return Fail("a string holds bytes that are not UTF-8");
            out.append(text_.substr(at_, length));
            at_ += length;
        }
    }

    bool ReadArray(JsonValue& value, size_t depth) {
        // Depth counts containers: the outermost is 1, so with maxDepth 64 the 65th container
        // nested inside others fails.
        if (depth > limits_.maxDepth)
            return Fail("nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        value.kind = JsonValue::Kind::Array;
        ++at_;
        SkipBlanks();
        if (!AtEnd() && Peek() == ']') {
            ++at_;
            return true;
        }
        while (true) {
            // The item is added before it is read, so on failure a partly read item stays in
            // items.
            value.items.emplace_back();
            if (!ReadValue(value.items.back(), depth) || !SkipBlanks()) return false;
            if (AtEnd()) return Fail("the text ends inside an array (a closing ] is missing)");
            if (Peek() == ']') {
                ++at_;
                return true;
            }
            if (Peek() != ',') return Fail("a , or ] is expected after an array's item");
            ++at_;
            SkipBlanks();
        }
    }

    bool ReadObject(JsonValue& value, size_t depth) {
        if (depth > limits_.maxDepth)
            return Fail("nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        value.kind = JsonValue::Kind::Object;
        ++at_;
        SkipBlanks();
        if (!AtEnd() && Peek() == '}') {
            ++at_;
            return true;
        }
        while (true) {
            if (AtEnd()) return Fail("the text ends inside an object (a closing } is missing)");
            if (Peek() != '"') return Fail("a member's name in double quotes is expected");
            // Remembered so that a duplicate name is reported at its opening quote, not after it.
            const size_t nameAt = at_;
            std::string name;
            if (!ReadString(name)) return false;
            // Checked before the member is added, so the search never finds the member being read.
            if (value.Member(name)) {
                at_ = nameAt;
                return Fail("the name \"" + name + "\" is given twice in one object");
            }
            SkipBlanks();
            if (AtEnd() || Peek() != ':') return Fail("a : is expected after a member's name");
            ++at_;
            SkipBlanks();
            // Added before its value is read, so a later Member call on this object sees it even
            // when the read fails.
            value.members.push_back(JsonMember{std::move(name), JsonValue{}});
            if (!ReadValue(value.members.back().value, depth) || !SkipBlanks()) return false;
            if (AtEnd()) return Fail("the text ends inside an object (a closing } is missing)");
            if (Peek() == '}') {
                ++at_;
                return true;
            }
            if (Peek() != ',') return Fail("a , or } is expected after an object's member");
            ++at_;
            SkipBlanks();
        }
    }

    std::string_view text_;
    const JsonLimits& limits_;
    size_t at_ = 0;
    size_t values_ = 0;
    std::string problem_;
    size_t lineScan_ = 0, line_ = 1, column_ = 1;
};

}  // namespace

// limits may be a temporary from the default argument; the Reader using it ends within this
// statement.
bool ReadJson(std::string_view text, JsonValue& value, std::string& problem,
              const JsonLimits& limits) {
    // Clears any earlier content, so a reused value never mixes old members or items with new
    // ones.
    value = JsonValue{};
    return Reader(text, limits).ReadDocument(value, problem);
}

}  // namespace velmora_cfg
