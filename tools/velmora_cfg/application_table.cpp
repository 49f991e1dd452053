#include "tools/velmora_cfg/application_table.h"

#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/codepage.h"

namespace velmora_cfg {

namespace {
constexpr char kDetailIndent[] = "             ";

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

void AppendDetail(std::string& table, const char* label, const std::string& value) {
    table += kDetailIndent + Padded(label, 14) + Printable(value) + "\n";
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
void AppendApplication(std::string& table, const CConfigManager& document, int32_t app,
                       size_t& rows) {
    --rows;
    std::string type, value, name, source;
    document.GetAppRuleType(type, app);
    document.GetAppRuleValue(app, value);
    const bool hasName = document.GetAppName(app, name);
    const bool hasSource = document.GetAppRuleSource(app, source);

    std::string shownName = value;
    if (type == "path") {
        const PathRule rule = DecodePathRule(value);
        shownName = rule.path;
        table += "  " + Padded(std::to_string(app), 5) + "path  " + Printable(rule.path) +
                 (rule.options.empty() ? "" : "  (" + rule.options + ")") + "\n";
        AppendDetail(table, "stored as:", value);
    } else {
        table += "  " + Padded(std::to_string(app), 5) +
                 Padded(type.empty() ? "?" : Printable(type), 6) + Printable(value) + "\n";
        if (hasSource) shownName = source;
    }
    if (hasSource) AppendDetail(table, "source:", source);
    if (hasName && name != shownName) AppendDetail(table, "name:", name);

    const int32_t lines = document.GetAppCommandLineCount(app);
    for (int32_t k = 1; k <= lines && rows > 0; ++k, --rows) {
        std::string commandLine;
        if (document.GetAppCommandLine(app, k, commandLine))
            AppendDetail(table, "command line:", commandLine);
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
    table += "\n  No.  Type  Rule\n";
    size_t rows = document.Pairs().size();
    for (int32_t app = 1; app <= count && rows > 0; ++app)
        AppendApplication(table, document, app, rows);
    return table;
}

}  // namespace velmora_cfg
