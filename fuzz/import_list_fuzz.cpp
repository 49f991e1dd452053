// The lists velmora-cfg import reads, JSON or CSV, from any bytes. Whatever the list holds,
// reading it ends with entries or a refusal, never more entries than the list has bytes; and
// a JSON text that reads, written again, reads back as the same value.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/velmora_cfg/formats/import_list.h"
#include "tools/velmora_cfg/formats/json_reader.h"

using fuzz_support::Check;
using velmora_cfg::JsonValue;

namespace {
// A string's text as JSON. A document's escaped byte, which the reader keeps in the UTF-8 form of
// U+DC80..U+DCFF (ED B2 80 to ED B3 BF), goes back as the escape it was read from.
std::string Quoted(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        if (byte(i) == 0xed && i + 2 < text.size() &&
            (byte(i + 1) == 0xb2 || byte(i + 1) == 0xb3)) {
            const unsigned unit = 0xd000 | ((byte(i + 1) & 0x3f) << 6) | (byte(i + 2) & 0x3f);
            json += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) json += kHex[(unit >> shift) & 0xf];
            i += 2;
            continue;
        }
        if (c == '"' || c == '\\') json += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            json += "\\u00";
            json += kHex[(c >> 4) & 0xf];
            json += kHex[c & 0xf];
            continue;
        }
        json += c;
    }
    return json + "\"";
}

std::string Written(const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return value.boolean ? "true" : "false";
        case JsonValue::Kind::Number:
            return value.text;
        case JsonValue::Kind::String:
            return Quoted(value.text);
        case JsonValue::Kind::Array: {
            std::string json = "[";
            for (size_t i = 0; i < value.items.size(); ++i)
                json += (i ? "," : "") + Written(value.items[i]);
            return json + "]";
        }
        case JsonValue::Kind::Object: {
            std::string json = "{";
            for (size_t i = 0; i < value.members.size(); ++i)
                json += (i ? "," : "") + Quoted(value.members[i].name) + ":" +
                        Written(value.members[i].value);
            return json + "}";
        }
    }
    return "";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz_support::AsText(data, size);

    std::vector<velmora_cfg::ImportEntry> entries;
    std::string problem;
    const bool read = velmora_cfg::ReadImportList(text, entries, problem);
    Check(read ? entries.size() <= size : !problem.empty(),
          "a list reads as no more entries than it has bytes, or says what is wrong");

    JsonValue value;
    if (velmora_cfg::ReadJson(text, value, problem)) {
        const std::string again = Written(value);
        JsonValue reread;
        Check(velmora_cfg::ReadJson(again, reread, problem), "a value written again reads");
        Check(Written(reread) == again, "a value written again reads back the same");
    }
    return 0;
}
