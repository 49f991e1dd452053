// The comparison page: what it lists, in which order, and that no value from a document can
// become markup.
#include "page/comparison_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/document_diff.h"
#include "platform/codepage.h"
#include "tests/support/test_support.h"

namespace {

// Builds a path rule as the comparison sees it. For example, Application(3, "old.exe") has the
// stored value "?o*p\\old.exe" and shown name "old.exe", and its empty command-line list is what
// the page shows as <i>any</i>.
DiffApplication Application(int32_t number, const std::string& name,
                            std::vector<std::string> commandLines = {}) {
    return {number, "path", "?o*p\\" + name, name, std::move(commandLines)};
}

// Where text stands in page; fails the test when it is missing.
size_t Find(const std::string& page, const std::string& text) {
    // A missing text fails the test without stopping it and returns npos. The order checks that
    // compare positions still run and report as well.
    const size_t at = page.find(text);
    EXPECT_NE(at, std::string::npos) << "missing: " << text;
    return at;
}

// An empty DocumentDiff must still give the title line and "No differences", and must build no
// table at all.
TEST(ComparisonPage, TheSamePolicySaysSoAndListsNothing) {
    const std::string page = BuildComparisonPage(DocumentDiff{}, L"deployed.cfg", L"site.cfg");
    Find(page, "From deployed.cfg to site.cfg");
    Find(page, "No differences");
    EXPECT_EQ(page.find("<table"), std::string::npos);
}

TEST(ComparisonPage, ListsHeaderRemovedAddedAndChangedInThatOrder) {
    DocumentDiff diff;
    // A header value that is absent on one side (std::nullopt) is shown as <i>missing</i>, not as
    // an empty cell.
    diff.header = {{"GeneratedBy", "host\\admin", "host\\other"}, {"Comment", std::nullopt, "x"}};
    diff.removed = {Application(3, "old.exe")};
    diff.added = {Application(4, "new.exe", {"new.exe -a", "new.exe -b"})};
    // This change differs in number (1 to 5), name and command lines, so each of those cells shows
    // before, an arrow, then after.
    ChangedApplication renamed{Application(1, "t.exe", {"t -a"}),
                               Application(5, "t.exe", {"t -b"})};
    renamed.after.name = "Tool";
    renamed.nameChanged = renamed.commandLinesChanged = true;
    // Number and name are the same on both sides, so those cells hold one value. Only the command
    // lines show an arrow, from the empty list (<i>any</i>) to "s".
    ChangedApplication moved{Application(2, "same.exe"), Application(2, "same.exe", {"s"})};
    moved.commandLinesChanged = true;
    diff.changed = {renamed, moved};

    const std::string page = BuildComparisonPage(diff, L"deployed.cfg", L"site.cfg");
    // Each section title carries its count. Comparing positions pins the order: header, removed,
    // added, changed.
    const size_t header = Find(page, "Header values (2)");
    const size_t removed = Find(page, "Removed applications (1)");
    const size_t added = Find(page, "Added applications (1)");
    const size_t changed = Find(page, "Changed applications (2)");
    EXPECT_LT(header, removed);
    EXPECT_LT(removed, added);
    EXPECT_LT(added, changed);

    Find(page, "<td>GeneratedBy</td><td>host\\admin</td><td>host\\other</td>");
    Find(page, "<td>Comment</td><td><i>missing</i></td><td>x</td>");
    Find(page,
         "<td>3</td><td>old.exe</td><td>path <code>?o*p\\old.exe</code></td>"
         "<td><i>any</i></td>");
    Find(page, "<td>new.exe -a<br>new.exe -b</td>");
    // A change shows before and after only where the two differ.
    Find(page, "<td>1 <b>&rarr;</b> 5</td><td>t.exe <b>&rarr;</b> Tool</td>");
    Find(page, "<td>t -a <b>&rarr;</b> t -b</td>");
    Find(page, "<td>2</td><td>same.exe</td>");
    Find(page, "<td><i>any</i> <b>&rarr;</b> s</td>");
}

// The same policy signed with another key is a different file to the workstations: the keys
// come first, each named with its fingerprint.
TEST(ComparisonPage, AnotherSigningKeyIsShownBeforeEverythingElse) {
    DocumentDiff diff;
    // The flag of each side picks the wording checked below: false is "the administrator's key"
    // and true is "the default key", each followed by its fingerprint.
    diff.signer = SignerChange{{false, "c2f198b9"}, {true, "b2985530"}};
    diff.removed = {Application(3, "old.exe")};
    const std::string page = BuildComparisonPage(diff, L"deployed.cfg", L"site.cfg");
    EXPECT_EQ(page.find("No differences"), std::string::npos);
    const size_t keys = Find(page, "Signing key");
    Find(page, "<td>deployed.cfg</td><td>the administrator's key (fingerprint c2f198b9)</td>");
    Find(page, "<td>site.cfg</td><td>the default key (fingerprint b2985530)</td>");
    // The signing-key section must come before the first application section.
    EXPECT_LT(keys, Find(page, "Removed applications (1)"));
}

TEST(ComparisonPage, EveryValueAndTitleIsEscaped) {
    // The text holds <, >, " and &, so each of the four escapes is checked at once.
    const std::string markup = "<b class=\"x\">R&D</b>";
    const std::string escaped = "&lt;b class=&quot;x&quot;&gt;R&amp;D&lt;/b&gt;";
    DiffApplication application{7, markup, markup, markup, {markup}};
    DocumentDiff diff;
    diff.header = {{markup, markup, markup}};
    diff.added = {application};
    diff.removed = {application};
    ChangedApplication change{application, application, true, true};
    // Before and after differ only by a trailing "2" in name and first command line. The arrow
    // form at the last check therefore needs both sides escaped.
    change.after.name = change.after.commandLines[0] = markup + "2";
    diff.changed = {change};

    const std::wstring title(markup.begin(), markup.end());
    const std::string page = BuildComparisonPage(diff, title, title);
    // The raw markup must appear nowhere: not in the titles, header cells, rows or command lines.
    EXPECT_EQ(page.find(markup), std::string::npos) << page;
    Find(page, "From " + escaped + " to " + escaped);
    Find(page, "<td>" + escaped + "</td><td>" + escaped + "</td><td>" + escaped + "</td>");
    Find(page, escaped + " <code>" + escaped + "</code>");
    Find(page, escaped + " <b>&rarr;</b> " + escaped + "2");
}

// The page is text in the documents' code page; a file's name holds what it likes.
TEST(ComparisonPage, ATitlesCharactersTheCodePageLacksAreCharacterReferences) {
    // The test runs when a code page can be chosen, or when the documents already use 1252.
    if (!testing_support::CodePagesCanBeChosen() && platform::DocumentCodePage() != 1252)
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    const testing_support::CodePageInUse codePage(1252);
    const std::string page =
        BuildComparisonPage(DocumentDiff{}, L"B\u00FCro \u041E\u0442.cfg", L"x\U0001F600.cfg");
    // ü exists in 1252 and stays the single byte 0xFC. О (U+041E = 1054), т (U+0442 = 1090) and
    // U+1F600 (128512) do not, so they become decimal references. The emoji gives one reference,
    // not two for its UTF-16 halves.
    Find(page, "From B\xFCro &#1054;&#1090;.cfg to x&#128512;.cfg");
}

TEST(ComparisonPage, ALongListShowsItsFirstRowsAndCountsTheRest) {
    DocumentDiff diff;
    // There are kComparisonRowsShown + 2 added rows, named "[1]", "[2]" and so on, so each row can
    // be searched for alone.
    for (size_t i = 1; i <= kComparisonRowsShown + 2; ++i)
        diff.added.push_back(Application(static_cast<int32_t>(i), "[" + std::to_string(i) + "]"));
    diff.removed = {Application(1, "gone.exe")};

    const std::string page = BuildComparisonPage(diff, L"a.cfg", L"b.cfg");
    Find(page, "Added applications (" + std::to_string(kComparisonRowsShown + 2) + ")");
    Find(page, "[" + std::to_string(kComparisonRowsShown) + "]");
    // The last shown row is present and the next one is absent, so exactly kComparisonRowsShown
    // rows are listed.
    EXPECT_EQ(page.find("[" + std::to_string(kComparisonRowsShown + 1) + "]"), std::string::npos);
    Find(page, "</table><p>2 more not shown here: <code>velmora-cfg diff</code> lists them all.");
    // Finding the text first and last at the same place means only the added list has the trailer.
    // The one-row removed list is shown whole.
    EXPECT_EQ(page.find("more not shown"), page.rfind("more not shown")) << "a short list is whole";
}

}  // namespace
