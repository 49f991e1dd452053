#pragma once
// A small, strict JSON reader for the lists an administrator imports. The text is untrusted:
// its size, its nesting and the number of its values are bounded before they cost memory or
// stack, and what is wrong is named with its line and column.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora_cfg {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    // A string's characters in UTF-8 (\udc80 to \udcff alone, a document's escaped bytes, in the
    // UTF-8 form of their code: platform/utf8_text.h), or a number as written.
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the order written
    size_t line = 1, column = 1;      // where the value starts

    // The member called name, or nullptr (an object's names are unique: the reader refuses
    // a name given twice).
    const JsonValue* Member(std::string_view name) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

struct JsonLimits {
    size_t maxDepth = 64;          // arrays and objects inside each other
    size_t maxValues = 4'000'000;  // values in the whole text
};

// Reads the one value that text holds (blanks around it allowed; a UTF-8 byte order mark
// before it is skipped). False with problem "line L, column C: what is wrong" otherwise.
bool ReadJson(std::string_view text, JsonValue& value, std::string& problem,
              const JsonLimits& limits = {});

}  // namespace velmora_cfg
