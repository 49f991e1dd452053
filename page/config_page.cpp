// The page is the contract with the view: it finds the buttons by name after loading the text,
// so every piece below is written exactly as the view and the engine expect it, with nothing
// (no line break, no blank) between pieces.
#include "page/config_page.h"

#include "config/config_manager.h"
#include "page/html_escape.h"
#include "page/page_plan.h"
#include "platform/resources.h"

namespace {
// The head's opening and first style rule. AppendPageIntro puts the HEAD HTML resource between
// this piece and kHeadEnd, so the two pieces bracket whatever that resource holds.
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

// Ends inside an open paragraph: AppendPageIntro writes the stated count right after it and then
// closes the paragraph. The view finds the Add button by its id and name, btnAdd.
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

// Written only when the stated count is above 0, as the space above the table.
constexpr std::string_view kTableGap = "<P>&nbsp;</P>";
constexpr std::string_view kTableOpen =
    "<TABLE cellpadding=4 width=100% border=1 bordercolor=#3A4F6C solid "
    "#345487;background-color:#FFF; cellspacing=1>";
constexpr std::string_view kTableClose = "</TABLE>";
constexpr std::string_view kPageEnd = "</BODY></HTML>";

// Opens each block (BlockRow index 0). Its two empty cells match the table's two columns, label
// and value.
constexpr std::string_view kSpacerRow =
    "<TR><TD border=1 bordercolor=window></TD><TD border=1 bordercolor=window></TD></TR>";
constexpr std::string_view kNameRowStart =
    "<TR valign=top valign middle height=40 bgcolor=#EEF2F7>"
    "<TD border=1 bordercolor=window width=\"25%\"nowrap align=right><b>";
// Closes the label cell and opens the value cell. The bold opened in kNameRowStart runs through
// both cells and ends in kNameRowEnd.
constexpr std::string_view kNameValueCellStart =
    "</b></TD><TD border=1 bordercolor=window width=\"75%\"nowrap align=left><b>";
constexpr std::string_view kNameRowEnd = "</b></TD></TR>";
constexpr std::string_view kDetailRowStart = "<TR cellspacing=collapse valign=top bgcolor=#F5F9FD>";
constexpr std::string_view kCommandLineRowStart = "<TR valign=top bgcolor=#F5F9FD>";
constexpr std::string_view kLabelCellStart = "<TD border=0 nowrap align=right>";
constexpr std::string_view kValueCellStart = "</TD><TD border=0 nowrap align=left>";
// The first cell stays blank, so the buttons sit in the value column, aligned right.
constexpr std::string_view kButtonRowStart =
    "<TR bgcolor=#EEF2F7 ><TD border=1 bordercolor=window> </TD>"
    "<TD border=1 bordercolor=window> <p align=\"right\">";

// Room for the fixed pieces of one application block with its buttons.
constexpr size_t kBlockSizeEstimate = 1200;

// A detail row: label cell and value cell.
void AppendDetailRow(std::string& page, std::string_view rowStart, const std::string& label,
                     const std::string& value, std::string_view end) {
    page += rowStart;
    page += kLabelCellStart;
    // The label is written unescaped because RowLabel returns fixed text or a decimal number; only
    // the document's value needs escaping.
    page += label;
    page += kValueCellStart;
    AppendHtmlEscaped(page, value);
    page += end;
}

// Writes one row of app's block as BlockRow describes it. Labels and values come from RowLabel and
// RowValue, the same functions the view draws from.
void AppendRow(std::string& page, const CConfigManager& document, int32_t app, const PageRow& row) {
    switch (row.kind) {
        case PageRowKind::Spacer:
            page += kSpacerRow;
            break;
        case PageRowKind::Name:
            page += kNameRowStart;
            page += RowLabel(row);
            page += kNameValueCellStart;
            AppendHtmlEscaped(page, RowValue(document, app, row));
            page += kNameRowEnd;
            break;
        case PageRowKind::RuleType:
        case PageRowKind::RuleValue:
        case PageRowKind::CommandLineCount:
        case PageRowKind::CommandLine: {
            const std::string_view start =
                row.kind == PageRowKind::CommandLine ? kCommandLineRowStart : kDetailRowStart;
            // Only the rule type row closes its row tag; the next row's tag closes the others.
            const std::string_view end = row.kind == PageRowKind::RuleType ? "</TD></TR>" : "</TD>";
            AppendDetailRow(page, start, RowLabel(row), RowValue(document, app, row), end);
            break;
        }
        case PageRowKind::Buttons:
            page += kButtonRowStart;
            page += MakeRowButton(ROW_BUTTON_EDIT, app);
            page += MakeRowButton(ROW_BUTTON_DELETE, app);
            page += "</TD></TR>";
            break;
    }
}
}  // namespace

// The id and the name are both RowButtonName(kind, app), e.g. "btnEdit3" for application 3, which
// ParseRowButtonName turns back into the kind and the number. The size is kRowButtonWidth by
// kRowButtonHeight from page_rows.h.
std::string MakeRowButton(int kind, int32_t app) {
    const std::string name = RowButtonName(kind, app);
    std::string button = "<input type=\"button\" width= " + std::to_string(kRowButtonWidth) +
                         " height= " + std::to_string(kRowButtonHeight) + " id=";
    button += name;
    button += " value=\"";
    button += RowButtonCaption(kind);
    button += "\" name=";
    button += name;
    button += " style=\"float: right\">";
    return button;
}

void AppendPageIntro(std::string& page, int32_t count) {
    page += kHeadStart;
    // A missing HEAD resource adds nothing, and the page still builds.
    page += platform::FindResource("HEAD", "HTML").value_or("");
    page += kHeadEnd;
    page += kIntroduction;
    // The stored count is stated as it is, even where PagePlan plans fewer blocks than it names.
    page += std::to_string(count);
    page += "</p>";
    if (count > 0) page += kTableGap;
}

void AppendApplicationBlock(std::string& page, const CConfigManager& document, int32_t app,
                            int32_t commandLineRows) {
    const int32_t rows = BlockRowCount(commandLineRows);
    for (int32_t row = 0; row < rows; ++row)
        AppendRow(page, document, app, BlockRow(row, commandLineRows));
}

void AppendPageEnd(std::string& page) { page += kPageEnd; }

std::string BuildConfigPage(CConfigManager& document) {
    const PagePlan plan(document);
    std::string page;
    // Reserves 4096 for the introduction and the end, plus an estimate per block. This only sets
    // capacity, so a page that outgrows it still grows.
    page.reserve(4096 + static_cast<size_t>(plan.BlockCount()) * kBlockSizeEstimate);
    AppendPageIntro(page, plan.ApplicationCount());
    // The table follows the stored count while the loop follows BlockCount, so a positive count
    // with no planned blocks writes an empty table.
    if (plan.HasTable()) {
        page += kTableOpen;
        // Applications are numbered from 1, the same numbers the Edit and Delete buttons carry.
        for (int32_t app = 1; app <= plan.BlockCount(); ++app)
            AppendApplicationBlock(page, document, app, plan.CommandLineRows(app));
        page += kTableClose;
    }
    AppendPageEnd(page);
    return page;
}
