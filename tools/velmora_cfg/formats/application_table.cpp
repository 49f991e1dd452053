#include "tools/velmora_cfg/formats/application_table.h"

#include <algorithm>
#include <optional>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "page/page_plan.h"
#include "platform/codepage.h"
#include "tools/velmora_cfg/formats/terminal_text.h"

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

// A path rule's options spelled out, "" for none.
std::string PathOptions(const CRule& rule) {
    std::string options;
    if (rule.GetOwnershipCheck()) options = "ownership check";
    if (rule.GetRecursive()) options += options.empty() ? "recursive" : ", recursive";
    return options;
}

// One block per application, with the command-line rows the page shows for it.
void AppendApplication(std::string& table, const CConfigManager& document, const Columns& columns,
                       int32_t app, int32_t commandLineRows) {
    std::string type, value, name, source;
    document.GetAppRuleType(type, app);
    document.GetAppRuleValue(app, value);
    const bool hasName = document.GetAppName(app, name);
    const bool hasSource = document.GetAppRuleSource(app, source);

    // The rule as the console's editor reads it back, so that both take the same rule type. Its
    // command lines are the page's rows below.
    CRule rule;
    const bool editable = ReadRuleFromDocument(document, app, rule, CommandLinesToo::No);
    std::string shownName = value;
    if (editable && rule.GetRuleType() == RULE_TYPE_PATH) {
        // Read from the document, the path goes back into its code page.
        if (const platform::DocumentEncoding path = platform::WideToDocument(rule.GetPath()))
            shownName = path.bytes;
        const std::string options = PathOptions(rule);
        table += "  " + Padded(std::to_string(app), columns.number) + TypeCell(type) +
                 Printable(shownName) + (options.empty() ? "" : "  (" + options + ")") + "\n";
        AppendDetail(table, columns, "stored as:", value);
    } else {
        table += "  " + Padded(std::to_string(app), columns.number) + TypeCell(type) +
                 Printable(value) + "\n";
        if (hasSource) shownName = source;
    }
    if (hasSource) AppendDetail(table, columns, "source:", source);
    if (hasName && name != shownName) AppendDetail(table, columns, "name:", name);

    for (int32_t k = 1; k <= commandLineRows; ++k) {
        std::string commandLine;
        if (document.GetAppCommandLine(app, k, commandLine))
            AppendDetail(table, columns, "command line:", commandLine);
    }
}

// The table of every application, or of only those numbered in only.
std::string BuildTable(CConfigManager& document, const std::optional<std::vector<int32_t>>& only) {
    const int32_t count = document.GetApplicationCount();
    std::string table = HeaderValue(document, "ProductName") + " " +
                        HeaderValue(document, "version") + ", generated on " +
                        HeaderValue(document, "GeneratedOn") + " by " +
                        HeaderValue(document, "GeneratedBy") + "\n";
    table += "Applications: " + std::to_string(count) + "\n";
    if (count <= 0) return table;
    const Columns columns = ColumnsFor(count);
    table += "\n  " + Padded("No.", columns.number) + Padded("Type", kTypeColumn) + "Rule\n";
    // The blocks and command-line rows of the console's page: a count in the file says more
    // than it holds only as far as the document has pairs to show.
    const PagePlan plan(document);
    if (only) {
        for (const int32_t app : *only)
            if (app >= 1 && app <= plan.BlockCount())
                AppendApplication(table, document, columns, app, plan.CommandLineRows(app));
        return table;
    }
    for (int32_t app = 1; app <= plan.BlockCount(); ++app)
        AppendApplication(table, document, columns, app, plan.CommandLineRows(app));
    return table;
}
}  // namespace

std::string ApplicationTable(CConfigManager& document) {
    return ShownDocumentText(BuildTable(document, std::nullopt));
}

std::string ApplicationTable(CConfigManager& document, const std::vector<int32_t>& only) {
    return ShownDocumentText(BuildTable(document, only));
}

}  // namespace velmora_cfg
