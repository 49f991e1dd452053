/*
 * Reads an import list into ImportEntry records, choosing JSON or CSV from the first non-blank
 * character after an optional byte order mark. The JSON path parses the whole text and finds the
 * array, either at the top level or in an object's "applications". It turns each element into an
 * entry and rejects unknown members and members of the wrong kind. The CSV path checks that the
 * bytes are UTF-8, parses the records, takes the first record as the header of column names and
 * maps each later record's fields by position. Both paths use kImportFields as the allowed names
 * and stop at the first problem; the entries read so far, including the failing one, stay in
 * entries.
 */
#include "tools/velmora_cfg/formats/import_list.h"

#include <algorithm>

#include "platform/utf8_text.h"
#include "tools/velmora_cfg/formats/csv_reader.h"
#include "tools/velmora_cfg/formats/json_reader.h"

namespace velmora_cfg {

namespace {
// The members of an application in a JSON list, and the columns of a CSV list. "application"
// and "value" are what `show --json` prints besides the rule: the number an
// application had and its stored form. Both are passed over: an imported application takes
// the next number, and its stored form is made again from the rule.
const char* const kImportFields[] = {"application",     "name",      "type", "value",      "path",
                                     "ownership_check", "recursive", "hash", "executable", "source",
                                     "command_lines"};
// The count comes from the array's size, so adding a name to the table needs no second number kept
// in step.
const size_t kImportFieldCount = sizeof kImportFields / sizeof kImportFields[0];

bool IsImportField(std::string_view name) {
    // This is a linear search with exact comparison, so CSV column names are lowered before the
    // check while JSON member names must match as written.
    return std::find(kImportFields, kImportFields + kImportFieldCount, name) !=
           kImportFields + kImportFieldCount;
}

std::string FieldList() {
    std::string list;
    // The names are joined with ", " in table order for the messages that list what is allowed.
    for (size_t i = 0; i < kImportFieldCount; ++i)
        list += (i ? ", " : "") + std::string(kImportFields[i]);
    return list;
}

std::string At(const JsonValue& value) {
    return "line " + std::to_string(value.line) + ", column " + std::to_string(value.column);
}

// The words that name an entry in a message: its name, else its path, executable or hash.
std::string EntryLabel(const JsonValue& entry) {
    // The first of these that holds a string wins, so an entry with both a name and a path is
    // labelled by its name.
    for (const char* field : {"name", "path", "executable", "hash"}) {
        const JsonValue* value = entry.Member(field);
        if (value && value->kind == JsonValue::Kind::String) return value->text;
    }
    return "no name";
}

bool JsonText(const JsonValue& entry, const char* field, std::optional<std::wstring>& out,
              std::string& problem) {
    const JsonValue* value = entry.Member(field);
    // An absent or null member leaves out untouched, so the entry's optional stays empty; any
    // other kind that is not a string is an error.
    if (!value || value->kind == JsonValue::Kind::Null) return true;
    if (value->kind != JsonValue::Kind::String) {
        problem = std::string("\"") + field + "\" must be a string (" + At(*value) + ")";
        return false;
    }
    out = platform::WideFromUtf8(value->text);
    return true;
}

bool JsonFlag(const JsonValue& entry, const char* field, bool& out, std::string& problem) {
    const JsonValue* value = entry.Member(field);
    if (!value || value->kind == JsonValue::Kind::Null) return true;
    if (value->kind != JsonValue::Kind::Bool) {
        problem = std::string("\"") + field + "\" must be true or false (" + At(*value) + ")";
        return false;
    }
    out = value->boolean;
    return true;
}

bool JsonCommandLines(const JsonValue& entry, std::vector<std::wstring>& out,
                      std::string& problem) {
    const JsonValue* value = entry.Member("command_lines");
    if (!value || value->kind == JsonValue::Kind::Null) return true;
    if (value->kind != JsonValue::Kind::Array) {
        problem = "\"command_lines\" must be an array of strings (" + At(*value) + ")";
        return false;
    }
    // Reading stops at the first item that is not a string; the items before it have already been
    // pushed to out.
    for (const JsonValue& line : value->items) {
        if (line.kind != JsonValue::Kind::String) {
            problem = "\"command_lines\" must hold strings only (" + At(line) + ")";
            return false;
        }
        out.push_back(platform::WideFromUtf8(line.text));
    }
    return true;
}

bool EntryFromJson(const JsonValue& value, ImportEntry& entry, std::string& problem) {
    if (value.kind != JsonValue::Kind::Object) {
        problem = "an application must be a JSON object (" + At(value) + ")";
        return false;
    }
    // Every member name is checked before any value, so an unknown member is reported even when
    // another member has the wrong kind.
    for (const auto& [name, member] : value.members) {
        if (!IsImportField(name)) {
            problem = "unknown member \"" + name + "\" (" + At(member) +
                      "); an application has: " + FieldList();
            return false;
        }
    }
    const JsonValue* number = value.Member("application");
    // The number is checked only for its kind and then ignored, and a null is accepted as well.
    if (number && number->kind != JsonValue::Kind::Number &&
        number->kind != JsonValue::Kind::Null) {
        problem = "\"application\" must be a number (" + At(*number) + ")";
        return false;
    }
    // The stored value must be a string or null, but it lands in this local and is then discarded.
    std::optional<std::wstring> storedValue;
    // The && chain stops at the first member that fails and sets problem; members checked before
    // it are already written into entry.
    return JsonText(value, "name", entry.name, problem) &&
           JsonText(value, "type", entry.type, problem) &&
           JsonText(value, "value", storedValue, problem) &&
           JsonText(value, "path", entry.path, problem) &&
           JsonText(value, "executable", entry.executable, problem) &&
           JsonText(value, "hash", entry.hash, problem) &&
           JsonText(value, "source", entry.source, problem) &&
           JsonFlag(value, "ownership_check", entry.ownershipCheck, problem) &&
           JsonFlag(value, "recursive", entry.recursive, problem) &&
           JsonCommandLines(value, entry.commandLines, problem);
}

bool ReadJsonList(std::string_view text, std::vector<ImportEntry>& entries, std::string& problem) {
    JsonValue document;
    if (!ReadJson(text, document, problem)) return false;
    const JsonValue* list = &document;
    // An object without "applications" gives null here and falls into the error below.
    if (document.kind == JsonValue::Kind::Object) list = document.Member("applications");
    if (!list || list->kind != JsonValue::Kind::Array) {
        problem =
            "the list must be a JSON array of applications, or an object with one in "
            "\"applications\" (as show --json prints)";
        return false;
    }
    for (size_t i = 0; i < list->items.size(); ++i) {
        const JsonValue& item = list->items[i];
        ImportEntry& entry = entries.emplace_back();
        // Entries are counted from 1, and an object also gets its label, for example "entry 2
        // (editor)".
        entry.where = "entry " + std::to_string(i + 1);
        if (item.kind == JsonValue::Kind::Object) entry.where += " (" + EntryLabel(item) + ")";
        if (!EntryFromJson(item, entry, problem)) {
            problem = entry.where + ": " + problem;
            return false;
        }
    }
    return true;
}

std::string Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return "";
    // Only blanks and tabs are trimmed: "  a b " gives "a b", and a text of blanks only gives "".
    return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

std::string LowerAscii(std::string text) {
    // Only ASCII letters are lowered, so the bytes of multi-byte UTF-8 characters are left alone.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool CsvFlag(const std::string& text, bool& out) {
    const std::string word = LowerAscii(Trimmed(text));
    // A cell of blanks only counts as false; a completely empty cell never gets here, because
    // EntryFromCsv skips it.
    if (word.empty() || word == "false" || word == "no" || word == "0") {
        out = false;
        return true;
    }
    if (word == "true" || word == "yes" || word == "1") {
        out = true;
        return true;
    }
    return false;
}

// One command line per line of the field; empty lines (a trailing line break) hold none.
std::vector<std::wstring> CsvCommandLines(const std::string& field) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    // The <= test lets a final line after the last break be read. "a\nb\n" yields "a" and "b",
    // then an empty line at start 4 that is dropped, and start 5 ends the loop.
    while (start <= field.size()) {
        size_t end = field.find('\n', start);
        if (end == std::string::npos) end = field.size();
        std::string line = field.substr(start, end - start);
        // A CR LF break inside the quoted field leaves a CR at the end of each line, and it is
        // removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(platform::WideFromUtf8(line));
        start = end + 1;
    }
    return lines;
}

bool CsvColumns(const CsvRecord& header, std::vector<std::string>& columns, std::string& problem) {
    for (const std::string& field : header.fields) {
        // Column names are trimmed and lowered, so " Path " names path, while the message quotes
        // the field as it was written.
        const std::string column = LowerAscii(Trimmed(field));
        if (!IsImportField(column)) {
            problem = "line " + std::to_string(header.line) + ": unknown column \"" + field +
                      "\"; the columns are: " + FieldList();
            return false;
        }
        // Duplicates are found after lowering, so "Name" and "name" clash.
        if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
            problem = "line " + std::to_string(header.line) + ": the column \"" + column +
                      "\" is named twice";
            return false;
        }
        columns.push_back(column);
    }
    return true;
}

bool EntryFromCsv(const std::vector<std::string>& columns, const CsvRecord& record,
                  ImportEntry& entry, std::string& problem) {
    entry.where = "line " + std::to_string(record.line);
    // Fewer fields than columns is allowed, and the missing members keep their defaults; only
    // extra fields are refused.
    if (record.fields.size() > columns.size()) {
        problem = entry.where + ": " + std::to_string(record.fields.size()) +
                  " fields, but the header row names " + std::to_string(columns.size()) +
                  " columns";
        return false;
    }
    for (size_t i = 0; i < record.fields.size(); ++i) {
        const std::string& column = columns[i];
        const std::string& field = record.fields[i];
        // An empty cell leaves its member unset, and the application and value columns are ignored
        // just as the JSON reader ignores them.
        if (field.empty() || column == "application" || column == "value") continue;
        // Text columns map to their optional by name; nullptr leaves command_lines and the two
        // flags, the only other names CsvColumns lets through.
        std::optional<std::wstring>* text = column == "name"         ? &entry.name
                                            : column == "type"       ? &entry.type
                                            : column == "path"       ? &entry.path
                                            : column == "executable" ? &entry.executable
                                            : column == "hash"       ? &entry.hash
                                            : column == "source"     ? &entry.source
                                                                     : nullptr;
        // The last branch serves both flags: any column other than recursive that reaches it must
        // be ownership_check.
        if (text) {
            *text = platform::WideFromUtf8(field);
        } else if (column == "command_lines") {
            entry.commandLines = CsvCommandLines(field);
        } else if (!CsvFlag(field,
                            column == "recursive" ? entry.recursive : entry.ownershipCheck)) {
            problem = entry.where + ": \"" + column +
                      "\" must be true or false (or yes, no, "
                      "1, 0, empty), not \"" +
                      field + "\"";
            return false;
        }
    }
    return true;
}

bool ReadCsvList(std::string_view text, std::vector<ImportEntry>& entries, std::string& problem) {
    // An offset below the size is taken as the first byte that is not UTF-8. Its line is one plus
    // the line breaks before it, so a bad byte on the third line gives 1 + 2 = 3.
    if (const size_t bad = platform::FirstNonUtf8(text); bad < text.size()) {
        const size_t line =
            1 + static_cast<size_t>(std::count(
                    text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
        problem = "line " + std::to_string(line) +
                  ": bytes that are not UTF-8 (save the list "
                  "as UTF-8)";
        return false;
    }
    std::vector<CsvRecord> records;
    if (!ReadCsv(text, records, problem)) return false;
    // A text holding only blank lines also ends here, because ReadCsv drops empty records.
    if (records.empty()) {
        problem = "the list is empty: a CSV list starts with a header row naming its columns";
        return false;
    }
    std::vector<std::string> columns;
    if (!CsvColumns(records.front(), columns, problem)) return false;
    // Each record after the header adds one entry, and the header row itself adds none.
    for (size_t i = 1; i < records.size(); ++i)
        if (!EntryFromCsv(columns, records[i], entries.emplace_back(), problem)) return false;
    return true;
}

bool LooksLikeJson(std::string_view text) {
    // The byte order mark is skipped here as well, so a JSON list saved with one is still sent to
    // the JSON reader.
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Only a leading [ or { selects JSON; anything else, including an empty text, goes to the CSV
    // reader, which refuses an empty list.
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}
}  // namespace

bool ReadImportList(std::string_view text, std::vector<ImportEntry>& entries,
                    std::string& problem) {
    // entries is cleared first, so a reused vector holds only this list's entries.
    entries.clear();
    return LooksLikeJson(text) ? ReadJsonList(text, entries, problem)
                               : ReadCsvList(text, entries, problem);
}

}  // namespace velmora_cfg
