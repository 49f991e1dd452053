#include "tools/velmora_cfg/application_table.h"

#include <algorithm>

#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/ascii_case.h"
#include "platform/codepage.h"

namespace velmora_cfg {

namespace {
constexpr size_t kTypeColumn = 6;  // "path" or "hash" and at least one blank

std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

std::string HeaderValue(const CConfigManager& document, const char* key) {
    const Pair* pair = document.Pairs().findPair(key);
    return pair ? Printable(std::string(pair->value())) : std::string();
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The widths of the table's columns: the number column fits the highest application number
// with two blanks after it, so the numbers never run into the rule type.
struct Columns {
    size_t number;
    std::string Indent() const { return std::string(2 + number + kTypeColumn, ' '); }
};

Columns ColumnsFor(int32_t count) {
    return {std::max<size_t>(5, std::to_string(count).size() + 2)};
}

void AppendDetail(std::string& table, const Columns& columns, const char* label,
                  const std::string& value) {
    table += columns.Indent() + Padded(label, 14) + Printable(value) + "\n";
}

// A rule type read from the file is shown whole, at least one blank before the rule.
std::string TypeCell(const std::string& type) {
    return Padded(type.empty() ? "?" : Printable(type), kTypeColumn - 1) + " ";
}

// A path rule as the administrator typed it, and its options spelled out.
struct PathRule {
    std::string path;
    std::string options;
};

PathRule DecodePathRule(const std::string& encoded) {
    CRule rule;
    rule.SetEncodedPath(platform::AnsiToWide(encoded));
    rule.DecodePath();
    PathRule decoded{platform::WideToAnsi(rule.GetPath()), ""};
    if (rule.GetOwnershipCheck()) decoded.options = "ownership check";
    if (rule.GetRecursive())
        decoded.options += decoded.options.empty() ? "recursive" : ", recursive";
    return decoded;
}

// One block per application; every block and command line stands on a pair of its own in a
// sound file, so rows is the budget that keeps a corrupt count from running for ever.
void AppendApplication(std::string& table, const CConfigManager& document, const Columns& columns,
                       int32_t app, size_t& rows) {
    --rows;
    std::string type, value, name, source;
    document.GetAppRuleType(type, app);
    document.GetAppRuleValue(app, value);
    const bool hasName = document.GetAppName(app, name);
    const bool hasSource = document.GetAppRuleSource(app, source);

    std::string shownName = value;
    // As the console reads the type: in any case of letters.
    if (platform::EqualsIgnoringAsciiCase(type, "path")) {
        const PathRule rule = DecodePathRule(value);
        shownName = rule.path;
        table += "  " + Padded(std::to_string(app), columns.number) + TypeCell(type) +
                 Printable(rule.path) + (rule.options.empty() ? "" : "  (" + rule.options + ")") +
                 "\n";
        AppendDetail(table, columns, "stored as:", value);
    } else {
        table += "  " + Padded(std::to_string(app), columns.number) + TypeCell(type) +
                 Printable(value) + "\n";
        if (hasSource) shownName = source;
    }
    if (hasSource) AppendDetail(table, columns, "source:", source);
    if (hasName && name != shownName) AppendDetail(table, columns, "name:", name);

    const int32_t lines = document.GetAppCommandLineCount(app);
    for (int32_t k = 1; k <= lines && rows > 0; ++k, --rows) {
        std::string commandLine;
        if (document.GetAppCommandLine(app, k, commandLine))
            AppendDetail(table, columns, "command line:", commandLine);
    }
}
}  // namespace

std::string ApplicationTable(CConfigManager& document) {
    const int32_t count = document.GetApplicationCount();
    std::string table = HeaderValue(document, "ProductName") + " " +
                        HeaderValue(document, "version") + ", generated on " +
                        HeaderValue(document, "GeneratedOn") + " by " +
                        HeaderValue(document, "GeneratedBy") + "\n";
    table += "Applications: " + std::to_string(count) + "\n";
    if (count <= 0) return table;
    const Columns columns = ColumnsFor(count);
    table += "\n  " + Padded("No.", columns.number) + Padded("Type", kTypeColumn) + "Rule\n";
    size_t rows = document.Pairs().size();
    for (int32_t app = 1; app <= count && rows > 0; ++app)
        AppendApplication(table, document, columns, app, rows);
    return table;
}

}  // namespace velmora_cfg
