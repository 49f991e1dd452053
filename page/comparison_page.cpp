/*
 * Turns a DocumentDiff into an HTML page: a heading that names the two titles, then, when the
 * documents differ, one table for each kind of difference, in this order: signing key, header
 * values, removed, added and changed applications. Every text from the documents or the titles
 * passes through AppendHtmlEscaped; only fixed markup and counts are added as they are. Each
 * section writes its heading and opens its own table, and AppendRows writes the rows, capped, and
 * closes it.
 */
#include "page/comparison_page.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "config/document_diff.h"
#include "page/html_escape.h"

namespace {

constexpr std::string_view kTableOpen = "<table border=1 cellpadding=4 cellspacing=0 width=100%>";
constexpr std::string_view kApplicationHeadings =
    "<tr><th align=left>Application</th><th align=left>Name</th><th align=left>Rule</th>"
    "<th align=left>Command lines</th></tr>";

// An application without command lines is elevated whatever its command line: say so, rather
// than leave a cell that reads as missing.
// The first kComparisonRowsShown items, and a line that tells how many more there are.
template <class Item, class AppendRow>
void AppendRows(std::string& page, const std::vector<Item>& items, AppendRow appendRow) {
    // With a cap of 100 and 130 items, 100 rows are written, the table is closed, and a line says
    // that 30 more are not shown; the note comes after the table, so AppendRows writes last in
    // each section.
    const size_t shown = std::min(items.size(), kComparisonRowsShown);
    for (size_t i = 0; i < shown; ++i) appendRow(page, items[i]);
    page += "</table>";
    if (shown < items.size())
        page += "<p>" + std::to_string(items.size() - shown) +
                " more not shown here: <code>velmora-cfg diff</code> lists them all.</p>";
}

void AppendCommandLines(std::string& page, const std::vector<std::string>& lines) {
    if (lines.empty()) page += "<i>any</i>";
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines are separated by <br>, not ended by it, so a single line adds no break; an empty
        // list shows only the "any" mark.
        if (i > 0) page += "<br>";
        AppendHtmlEscaped(page, lines[i]);
    }
}

void AppendRule(std::string& page, const DiffApplication& application) {
    AppendHtmlEscaped(page, application.type);
    page += " <code>";
    AppendHtmlEscaped(page, application.value);
    page += "</code>";
}

void AppendApplicationRow(std::string& page, const DiffApplication& application) {
    page += "<tr valign=top><td>" + std::to_string(application.number) + "</td><td>";
    AppendHtmlEscaped(page, application.name);
    page += "</td><td>";
    AppendRule(page, application);
    page += "</td><td>";
    AppendCommandLines(page, application.commandLines);
    page += "</td></tr>";
}

void AppendApplications(std::string& page, const char* heading,
                        const std::vector<DiffApplication>& applications) {
    // An empty list writes no heading at all; heading is appended without escaping, so callers
    // pass fixed text.
    if (applications.empty()) return;
    page += "<h4>" + std::string(heading) + " (" + std::to_string(applications.size()) + ")</h4>";
    page += kTableOpen;
    page += kApplicationHeadings;
    AppendRows(page, applications, AppendApplicationRow);
}

// "before &rarr; after" when the value changed, else the value once.
template <class Value, class Append>
void AppendChange(std::string& page, bool changed, const Value& before, const Value& after,
                  Append append) {
    if (changed) {
        append(page, before);
        page += " <b>&rarr;</b> ";
    }
    append(page, after);
}

void AppendChangedRow(std::string& page, const ChangedApplication& change) {
    page += "<tr valign=top><td>";
    // The number counts as changed whenever the two numbers differ, compared here directly rather
    // than through a flag: an application moved from 4 to 6 shows "4 → 6".
    AppendChange(page, change.before.number != change.after.number, change.before.number,
                 change.after.number,
                 [](std::string& text, int32_t number) { text += std::to_string(number); });
    page += "</td><td>";
    AppendChange(page, change.nameChanged, change.before.name, change.after.name,
                 [](std::string& text, const std::string& name) { AppendHtmlEscaped(text, name); });
    page += "</td><td>";
    // Only the new rule is shown, without an arrow.
    AppendRule(page, change.after);
    page += "</td><td>";
    // AppendCommandLines is passed as it stands: it already takes the page and a list of lines,
    // the shape Append is called with.
    AppendChange(page, change.commandLinesChanged, change.before.commandLines,
                 change.after.commandLines, AppendCommandLines);
    page += "</td></tr>";
}

void AppendChanged(std::string& page, const std::vector<ChangedApplication>& changes) {
    if (changes.empty()) return;
    page += "<h4>Changed applications (" + std::to_string(changes.size()) + ")</h4>";
    page += kTableOpen;
    page += kApplicationHeadings;
    AppendRows(page, changes, AppendChangedRow);
}

void AppendHeaderValue(std::string& page, const std::optional<std::string>& value) {
    // An empty optional means the key is absent on that side, shown in italics so it cannot be
    // taken for an empty value.
    if (value)
        AppendHtmlEscaped(page, *value);
    else
        page += "<i>missing</i>";
}

void AppendHeaderRow(std::string& page, const HeaderChange& change) {
    page += "<tr valign=top><td>";
    AppendHtmlEscaped(page, change.key);
    page += "</td><td>";
    AppendHeaderValue(page, change.before);
    page += "</td><td>";
    AppendHeaderValue(page, change.after);
    page += "</td></tr>";
}

void AppendHeader(std::string& page, const std::vector<HeaderChange>& changes,
                  std::wstring_view oldTitle, std::wstring_view newTitle) {
    if (changes.empty()) return;
    page += "<h4>Header values (" + std::to_string(changes.size()) + ")</h4>";
    page += kTableOpen;
    // The value columns are headed by the two documents' titles, old first, matching the before
    // and after cells of each row.
    page += "<tr><th align=left>Key</th><th align=left>";
    AppendHtmlEscaped(page, oldTitle);
    page += "</th><th align=left>";
    AppendHtmlEscaped(page, newTitle);
    page += "</th></tr>";
    AppendRows(page, changes, AppendHeaderRow);
}

// Workstations that hold one key refuse a file signed with another: the key is shown first.
void AppendSigner(std::string& page, const std::optional<SignerChange>& signer,
                  std::wstring_view oldTitle, std::wstring_view newTitle) {
    if (!signer) return;
    page += "<h4>Signing key</h4>";
    page += kTableOpen;
    // The pairs hold pointers into signer, so the loop copies no key and writes the old row before
    // the new.
    for (const auto& [title, key] :
         {std::pair{oldTitle, &signer->before}, {newTitle, &signer->after}}) {
        page += "<tr valign=top><td>";
        AppendHtmlEscaped(page, title);
        page += "</td><td>";
        AppendHtmlEscaped(page, DescribeSigner(*key));
        page += "</td></tr>";
    }
    page += "</table>";
}

}  // namespace

std::string BuildComparisonPage(const DocumentDiff& diff, std::wstring_view oldTitle,
                                std::wstring_view newTitle) {
    std::string page = "<html><head><title>Comparison</title></head><body><h3>From ";
    AppendHtmlEscaped(page, oldTitle);
    page += " to ";
    AppendHtmlEscaped(page, newTitle);
    page += "</h3>";
    if (diff.Same()) {
        page += "<p>No differences: both hold the same policy.</p>";
    } else {
        AppendSigner(page, diff.signer, oldTitle, newTitle);
        AppendHeader(page, diff.header, oldTitle, newTitle);
        AppendApplications(page, "Removed applications", diff.removed);
        AppendApplications(page, "Added applications", diff.added);
        AppendChanged(page, diff.changed);
    }
    page += "</body></html>";
    return page;
}
