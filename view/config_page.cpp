// The page is the contract with the view: it finds the buttons by name after loading the text,
// so every piece below is written exactly as the view and the engine expect it, with nothing
// (no line break, no blank) between pieces.
#include "view/config_page.h"

#include <algorithm>
#include <charconv>

#include "config/config_manager.h"
#include "platform/resources.h"

namespace {
constexpr std::string_view kHeadStart =
    "<HTML><HEAD>"
    "TABLE, TR, TD { font-family: Verdana, Tahoma, Arial, sans-serif; font-size: 11px; "
    "color: #000; }";

constexpr std::string_view kHeadEnd =
    ".maintitle { vertical-align:middle;font-weight:bold; color:#FFF; padding:8px 0px 8px 5px; "
    "background-image: url(style_images/1/tile_back.gif) }"
    ".maintitle a:link, .maintitle  a:visited, .maintitle  a:active { text-decoration: none; "
    "color: #FFF }"
    ".maintitle a:hover { text-decoration: underline }"
    ".plainborder { border:1px solid #345487;background-color:#F5F9FD }"
    ".tableborder { border:1px solid #345487;background-color:#FFF; padding:0; margin:0 }"
    ".tablefill   { border:1px solid #345487;background-color:#F5F9FD;padding:6px;  }"
    ".tablepad    { background-color:#F5F9FD;padding:6px }"
    ".tablebasic  { width:100%; padding:0px 0px 0px 0px; margin:0px; border:0px }"
    "</HEAD>";

constexpr std::string_view kIntroduction =
    "<BODY bgcolor=window>"
    "<p>Add Privileged Applications to the configuration file to define which applications will "
    "execute with elevated privileges. Applications can be identified either by means of their "
    "path or the digital signature of the main executable. The digital signature is calculated "
    "using the SHA-1 algorithm. </p>"
    "<p>The configuration file must then be copied to each workstation under the "
    "\\SystemRoot\\System32\\Vel directory.</p>"
    "<input type=\"button\" height= 30 id=btnAdd value=\"Add Privileged Application\" "
    "name=btnAdd>"
    "<p>Applications: ";

constexpr std::string_view kTableStart =
    "<P>&nbsp;</P><TABLE cellpadding=4 width=100% border=1 bordercolor=#3A4F6C solid "
    "#345487;background-color:#FFF; cellspacing=1>";

constexpr std::string_view kSpacerRow =
    "<TR><TD border=1 bordercolor=window></TD><TD border=1 bordercolor=window></TD></TR>";
constexpr std::string_view kNameRowStart =
    "<TR valign=top valign middle height=40 bgcolor=#EEF2F7>"
    "<TD border=1 bordercolor=window width=\"25%\"nowrap align=right><b>Application </b></TD>"
    "<TD border=1 bordercolor=window width=\"75%\"nowrap align=left><b>";
constexpr std::string_view kNameRowEnd = "</b></TD></TR>";
constexpr std::string_view kDetailRowStart = "<TR cellspacing=collapse valign=top bgcolor=#F5F9FD>";
constexpr std::string_view kLabelCellStart = "<TD border=0 nowrap align=right>";
constexpr std::string_view kValueCellStart = "</TD><TD border=0 nowrap align=left>";
constexpr std::string_view kCommandLineRowStart = "<TR valign=top bgcolor=#F5F9FD>";
constexpr std::string_view kButtonRowStart =
    "<TR bgcolor=#EEF2F7 ><TD border=1 bordercolor=window> </TD>"
    "<TD border=1 bordercolor=window> <p align=\"right\">";

// Room for the fixed pieces of one application block with its buttons.
constexpr size_t kBlockSizeEstimate = 1200;

void AppendNumber(std::string& page, int64_t number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    page.append(digits, result.ptr);
}

void AppendRowButton(std::string& page, int kind, int32_t app) {
    const std::string_view word = kind == ROW_BUTTON_EDIT ? "Edit" : "Delete";
    page += "<input type=\"button\" width= 80 height= 30 id=btn";
    page += word;
    AppendNumber(page, app);
    page += " value=\"";
    page += word;
    page += "\" name=btn";
    page += word;
    AppendNumber(page, app);
    page += " style=\"float: right\">";
}

// A label cell and a value cell of a detail row; the caller closes the cell and the row.
void AppendDetailCells(std::string& page, std::string_view label, std::string_view value) {
    page += kLabelCellStart;
    page += label;
    page += kValueCellStart;
    AppendHtmlEscaped(page, value);
}

// Emits the rows of one application; rowBudget is lowered by one for the block and one for
// each command-line row emitted.
void AppendApplicationBlock(std::string& page, const CConfigManager& document, int32_t app,
                            size_t& rowBudget) {
    std::string value;
    auto read = [&value](bool found) -> const std::string& {
        if (!found) value.clear();
        return value;
    };
    --rowBudget;

    page += kSpacerRow;
    page += kNameRowStart;
    AppendHtmlEscaped(page, read(document.GetAppName(app, value)));
    page += kNameRowEnd;

    // A stored word too long for a rule type reads as missing, and shows empty.
    page += kDetailRowStart;
    AppendDetailCells(page, "Rule type ", read(document.GetAppRuleType(value, app)));
    page += "</TD></TR>";

    page += kDetailRowStart;
    AppendDetailCells(page, "Rule value ", read(document.GetAppRuleValue(app, value)));
    page += "</TD>";

    const int32_t lines = document.GetAppCommandLineCount(app);
    page += kDetailRowStart;
    page += kLabelCellStart;
    page += "Command Lines ";
    page += kValueCellStart;
    AppendNumber(page, lines);
    page += "</TD>";

    for (int32_t line = 1; line <= lines && rowBudget > 0; ++line, --rowBudget) {
        page += kCommandLineRowStart;
        page += kLabelCellStart;
        page += "Command Line";
        AppendNumber(page, line);
        page += kValueCellStart;
        AppendHtmlEscaped(page, read(document.GetAppCommandLine(app, line, value)));
        page += "</TD>";
    }

    page += kButtonRowStart;
    AppendRowButton(page, ROW_BUTTON_EDIT, app);
    AppendRowButton(page, ROW_BUTTON_DELETE, app);
    page += "</TD></TR>";
}
}  // namespace

void AppendHtmlEscaped(std::string& page, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
        }
        page.append(text, start, i - start);
        page += entity;
        start = i + 1;
    }
    page.append(text, start);
}

std::string MakeRowButton(int kind, int32_t app) {
    std::string button;
    AppendRowButton(button, kind, app);
    return button;
}

std::string BuildConfigPage(CConfigManager& document) {
    const int32_t count = document.GetApplicationCount();
    // Every block and command-line row of a sound document stands on a pair of its own, so a
    // count that claims more than the document holds is shown only as far as it has pairs:
    // a corrupt count of two billion must not build a page of hundreds of gigabytes.
    size_t rowBudget = document.Pairs().size();
    const std::string_view head = platform::FindResource("HEAD", "HTML").value_or("");

    std::string page;
    page.reserve(kHeadStart.size() + head.size() + kHeadEnd.size() + kIntroduction.size() + 256 +
                 std::min<size_t>(std::max(count, 0), rowBudget) * kBlockSizeEstimate);
    page += kHeadStart;
    page += head;
    page += kHeadEnd;
    page += kIntroduction;
    AppendNumber(page, count);
    page += "</p>";
    if (count > 0) {
        page += kTableStart;
        for (int32_t app = 1; app <= count && rowBudget > 0; ++app)
            AppendApplicationBlock(page, document, app, rowBudget);
        page += "</TABLE>";
    }
    page += "</BODY></HTML>";
    return page;
}
