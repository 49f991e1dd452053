#include "platform/mount_info.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr size_t kFieldsBeforeOptional = 6;  // id parent major:minor root mount-point options
constexpr size_t kFieldsAfterSeparator = 3;  // type source super-options

// The fields of a line, split at each single blank: the kernel writes exactly one between
// fields, so two blanks in a row hold an empty field (a mount with an empty source) rather than
// a wider gap.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos) return fields;
        start = blank + 1;
    }
}

bool IsOctalEscape(std::string_view field, size_t i) {
    if (field[i] != '\\' || i + 3 >= field.size()) return false;
    return std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                       [](char c) { return c >= '0' && c <= '7'; });
}

std::string Unescape(std::string_view field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (IsOctalEscape(field, i)) {
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

}  // namespace

bool ParseMountInfoLine(std::string_view line, MountInfoEntry& entry) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < kFieldsBeforeOptional + 1 + kFieldsAfterSeparator) return false;
    if (fields[4].empty() || fields[4][0] != '/') return false;  // mount points are absolute
    // The optional fields are tag:value pairs, so the first lone "-" after them is the separator.
    const auto separator = std::find(fields.begin() + kFieldsBeforeOptional, fields.end(), "-");
    if (fields.end() - separator < static_cast<std::ptrdiff_t>(1 + kFieldsAfterSeparator))
        return false;
    entry.device = std::string(fields[2]);
    entry.root = Unescape(fields[3]);
    entry.mountPoint = Unescape(fields[4]);
    entry.type = Unescape(separator[1]);
    entry.source = Unescape(separator[2]);
    entry.superOptions = Unescape(separator[3]);
    return true;
}

}  // namespace platform
