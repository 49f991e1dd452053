#pragma once
// The rows of an application block on the configuration page: which rows a block has, in order,
// and what each one says. The page text and the window that draws the page both take their rows
// from here, so the two cannot show different things.
#include <cstdint>
#include <string>
#include <string_view>

class CConfigManager;

enum class PageRowKind {
    Spacer,
    Name,
    RuleType,
    RuleValue,
    CommandLineCount,
    CommandLine,
    Buttons
};

struct PageRow {
    PageRowKind kind;
    int32_t line = 0;  // the number of a CommandLine row's command line, from 1
};

// How many rows a block has when it shows commandLineRows command lines.
int32_t BlockRowCount(int32_t commandLineRows);
// Row index (from 0) of such a block: spacer, name, rule type, rule value, command-line count,
// the command lines, buttons.
PageRow BlockRow(int32_t index, int32_t commandLineRows);

// "Application ", "Rule type ", "Rule value ", "Command Lines ", "Command Line<j>"; nothing for
// the spacer and the button row.
std::string RowLabel(const PageRow& row);
// What the row shows for application app: the stored text exactly as stored, "" when it cannot
// be read; the count row shows the stored count in decimal.
std::string RowValue(const CConfigManager& document, int32_t app, const PageRow& row);

enum RowButtonKind { ROW_BUTTON_EDIT = 0, ROW_BUTTON_DELETE = 1 };
// The size the page gives the row buttons, in pixels.
constexpr int kRowButtonWidth = 80;
constexpr int kRowButtonHeight = 30;
// "btnEdit<app>" or "btnDelete<app>".
std::string RowButtonName(int kind, int32_t app);
// "Edit" or "Delete".
std::string_view RowButtonCaption(int kind);
// The kind and application of a row button's name; false for any other name (numbers are
// decimal from 1, without leading zeros, as the page writes them).
bool ParseRowButtonName(std::string_view name, int& kind, int32_t& app);

// Parses a decimal number from 1 to INT32_MAX written without sign or leading zeros.
bool ParsePositiveNumber(std::string_view digits, int32_t& number);
