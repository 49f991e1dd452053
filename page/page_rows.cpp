/*
 * Describes the rows of an application block by index and gives each row its label, its value and
 * its button names, for both the page text and the window. A block is five fixed rows, then its
 * command-line rows, then a button row. BlockRow maps an index to one of these, and RowValue reads
 * the document for it, showing empty text when a read fails. Button names are built and parsed
 * here in the same form, so a button's name leads back to its application.
 */
#include "page/page_rows.h"

#include <charconv>

#include "config/config_manager.h"

namespace {
constexpr int32_t kRowsBeforeCommandLines = 5;  // spacer, name, rule type, rule value, count
constexpr std::string_view kButtonPrefix = "btn";
}  // namespace

// The extra 1 is the button row, so a block with 0 command lines has 6 rows.
int32_t BlockRowCount(int32_t commandLineRows) {
    return kRowsBeforeCommandLines + commandLineRows + 1;
}

PageRow BlockRow(int32_t index, int32_t commandLineRows) {
    switch (index) {
        case 0:
            return {PageRowKind::Spacer};
        case 1:
            return {PageRowKind::Name};
        case 2:
            return {PageRowKind::RuleType};
        case 3:
            return {PageRowKind::RuleValue};
        case 4:
            return {PageRowKind::CommandLineCount};
        default:
            break;
    }
    const int32_t line = index - kRowsBeforeCommandLines + 1;
    if (line <= commandLineRows) return {PageRowKind::CommandLine, line};
    return {PageRowKind::Buttons};
}

std::string RowLabel(const PageRow& row) {
    switch (row.kind) {
        case PageRowKind::Name:
            return "Application ";
        case PageRowKind::RuleType:
            return "Rule type ";
        case PageRowKind::RuleValue:
            return "Rule value ";
        case PageRowKind::CommandLineCount:
            return "Command Lines ";
        case PageRowKind::CommandLine:
            return "Command Line" + std::to_string(row.line);
        case PageRowKind::Spacer:
        case PageRowKind::Buttons:
            break;
    }
    return {};
}

std::string RowValue(const CConfigManager& document, int32_t app, const PageRow& row) {
    std::string value;
    bool found = false;
    switch (row.kind) {
        case PageRowKind::Name:
            found = document.GetAppName(app, value);
            break;
        // A stored word too long for a rule type reads as missing, and shows empty.
        case PageRowKind::RuleType:
            found = document.GetAppRuleType(value, app);
            break;
        case PageRowKind::RuleValue:
            found = document.GetAppRuleValue(app, value);
            break;
        case PageRowKind::CommandLineCount:
            // The stored count is returned even when it is negative or larger than the rows shown,
            // so the page states what the file says.
            return std::to_string(document.GetAppCommandLineCount(app));
        case PageRowKind::CommandLine:
            found = document.GetAppCommandLine(app, row.line, value);
            break;
        case PageRowKind::Spacer:
        case PageRowKind::Buttons:
            break;
    }
    // Clearing the value here makes every failed read show empty, whatever the getter wrote into
    // it.
    if (!found) value.clear();
    return value;
}

std::string RowButtonName(int kind, int32_t app) {
    return std::string(kButtonPrefix) + std::string(RowButtonCaption(kind)) + std::to_string(app);
}

std::string_view RowButtonCaption(int kind) { return kind == ROW_BUTTON_EDIT ? "Edit" : "Delete"; }

bool ParsePositiveNumber(std::string_view digits, int32_t& number) {
    // Checking for a leading '0' and any non-digit before from_chars rejects names like
    // "btnEdit07" and "btnEdit-1". from_chars then fails on a value above INT32_MAX, such as
    // 2147483648.
    if (digits.empty() || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number > 0;
}

bool ParseRowButtonName(std::string_view name, int& kind, int32_t& app) {
    for (const int candidate : {ROW_BUTTON_EDIT, ROW_BUTTON_DELETE}) {
        const std::string prefix =
            std::string(kButtonPrefix) + std::string(RowButtonCaption(candidate));
        // Once the prefix matches, the rest must be the number, so "btnEditX" returns false
        // without trying Delete.
        if (name.substr(0, prefix.size()) != prefix) continue;
        if (!ParsePositiveNumber(name.substr(prefix.size()), app)) return false;
        kind = candidate;
        return true;
    }
    return false;
}
