/*
 * Tests the HTML page that BuildConfigPage makes from a CConfigManager document: whole pages
 * against stored fixtures, the HEAD resource, numbered Edit and Delete buttons, escaping, and how
 * missing or out-of-range values and counts appear. Rules are added through CRule the way an edit
 * would make them. Odd states are written straight into the document's pairs with Pairs().addPair.
 * ButtonNames lists the name of every input element, so a test can show that no document value
 * added or renamed a button.
 */
#include "page/config_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/resources.h"
#include "tests/support/test_support.h"

namespace {
// Reads an expected page byte for byte from the page folder of the test data, for exact comparison
// with a built page.
std::string Fixture(const std::string& name) {
    return testing_support::ReadFileBytes(std::filesystem::path(VELMORA_TEST_DATA) / "page" / name);
}

void AddHashRule(CConfigManager& doc, const std::wstring& source, const std::string& hashText,
                 const std::vector<std::wstring>& commandLines = {}) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_HASH);
    rule.SetSource(source);
    rule.SetHashText(hashText);
    for (const auto& line : commandLines) rule.AddCommandLine(line);
    ASSERT_TRUE(doc.AddApplication(rule));
}

// The ownership-check and recursive flags are set before EncodePath, whose success is asserted
// before the rule is added.
void AddPathRule(CConfigManager& doc, const std::wstring& path, bool ownershipCheck, bool recursive,
                 const std::vector<std::wstring>& commandLines = {}) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(path);
    rule.SetOwnershipCheck(ownershipCheck);
    rule.SetRecursive(recursive);
    ASSERT_TRUE(rule.EncodePath());
    for (const auto& line : commandLines) rule.AddCommandLine(line);
    ASSERT_TRUE(doc.AddApplication(rule));
}

// The name attribute of every input element, in page order.
std::vector<std::string> ButtonNames(const std::string& page) {
    std::vector<std::string> names;
    // Each "<input" starts one entry. A name attribute counts only if it comes before that tag's
    // closing '>'; otherwise the entry is "", which keeps entries aligned with inputs. For
    // example, "name=btnEdit3 style" gives "btnEdit3", because the value ends at the next space or
    // '>'.
    for (size_t at = page.find("<input"); at != std::string::npos;
         at = page.find("<input", at + 1)) {
        const size_t end = page.find('>', at);
        const size_t name = page.find(" name=", at);
        if (name == std::string::npos || name > end) {
            names.push_back("");
            continue;
        }
        const size_t start = name + 6;
        names.push_back(page.substr(start, page.find_first_of(" >", start) - start));
    }
    return names;
}

// The exact cell markup the page puts around a value. Tests append it to a label's cell to check
// that value belongs to that label.
std::string ValueCell(const std::string& value) {
    return "<TD border=0 nowrap align=left>" + value + "</TD>";
}

class ConfigPage : public ::testing::Test {
protected:
    // Each test starts from a new document with a zeroed creation time and the author
    // "host\\admin".
    void SetUp() override { doc.InitNewDocument(std::tm{}, "host\\admin"); }
    CConfigManager doc;
};
}  // namespace

TEST_F(ConfigPage, EmptyDocumentHasNoTable) {
    EXPECT_EQ(BuildConfigPage(doc), Fixture("empty_document.htm"));
}

// The head element carries the HEAD resource byte for byte: seven lines, each ending CR LF.
TEST_F(ConfigPage, HeadHoldsTheHeadResourceWithCrLfLineEnds) {
    const std::string headLines =
        "    <META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
        "    <BASEFONT face=\"Times New Roman\" size=4>\r\n"
        "    <TITLE></TITLE><STYLE>BODY { FONT-FAMILY:Times New Roman; FONT-SIZE:12pt }\r\n"
        "P { FONT-FAMILY:Times New Roman; FONT-SIZE:12pt }\r\n"
        "DIV { FONT-FAMILY:Times New Roman; FONT-SIZE:12pt }\r\n"
        "TD { FONT-FAMILY:Times New Roman; FONT-SIZE:12pt }\r\n"
        "    </STYLE>\r\n";
    // The resource must equal these seven lines exactly. The page then starts with its own TABLE
    // style, then the resource, then ".maintitle {".
    EXPECT_EQ(platform::FindResource("HEAD", "HTML"), headLines);
    const std::string page = BuildConfigPage(doc);
    const std::string head =
        "<HTML><HEAD>TABLE, TR, TD { font-family: Verdana, Tahoma, Arial, sans-serif; font-size: "
        "11px; color: #000; }" +
        headLines + ".maintitle {";
    EXPECT_EQ(page.substr(0, head.size()), head);
    // The page has exactly seven '\n' and seven '\r', so every line break comes from the resource
    // and each is CR LF.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 7);
    EXPECT_EQ(std::count(page.begin(), page.end(), '\r'), 7);
}

TEST_F(ConfigPage, HashRuleAndPathRuleWithCommandLines) {
    AddHashRule(doc, L"D:\\Admin\\setup.exe", "0x00112233445566778899aabbccddeeff00112233");
    AddPathRule(doc, L"%ProgramFiles%\\Tools\\app.exe", true, true,
                {L"\"C:\\Program Files\\Tools\\app.exe\" /install", L"app.exe -q"});
    EXPECT_EQ(BuildConfigPage(doc), Fixture("hash_and_path_rules.htm"));
}

TEST(RowButton, TextOfTheThirdApplication) {
    EXPECT_EQ(MakeRowButton(ROW_BUTTON_EDIT, 3),
              "<input type=\"button\" width= 80 height= 30 id=btnEdit3 value=\"Edit\" "
              "name=btnEdit3 style=\"float: right\">");
    EXPECT_EQ(MakeRowButton(ROW_BUTTON_DELETE, 3),
              "<input type=\"button\" width= 80 height= 30 id=btnDelete3 value=\"Delete\" "
              "name=btnDelete3 style=\"float: right\">");
}

TEST_F(ConfigPage, ButtonsAreNumberedFromOneInDocumentOrder) {
    // "btnAdd" comes first, then Edit and Delete for each application in order. Ten applications
    // also cover two-digit numbers.
    std::vector<std::string> expected = {"btnAdd"};
    for (int app = 1; app <= 10; ++app) {
        AddPathRule(doc, L"C:\\Tools\\app" + std::to_wstring(app) + L".exe", false, false);
        expected.push_back("btnEdit" + std::to_string(app));
        expected.push_back("btnDelete" + std::to_string(app));
    }
    const std::string page = BuildConfigPage(doc);
    EXPECT_EQ(ButtonNames(page), expected);
    // The buttons for the tenth application must stand side by side, Edit then Delete.
    EXPECT_NE(page.find(MakeRowButton(ROW_BUTTON_EDIT, 10) + MakeRowButton(ROW_BUTTON_DELETE, 10)),
              std::string::npos);
}

TEST_F(ConfigPage, DocumentValuesCannotAddMarkup) {
    PairList& pairs = doc.Pairs();
    pairs.addPair("Applications", "1");
    pairs.addPair("Application1_name", "x\"><input type=\"button\" name=btnDelete7>");
    pairs.addPair("Application1_ruleType", "<i>path</i>");
    pairs.addPair("Application1_ruleValue", "C:\\R&D\\<a>.exe");
    pairs.addPair("Application1_CommandLines", "1");
    pairs.addPair("Application1_CommandLine1", "app.exe \"a b\" > out");
    const std::string page = BuildConfigPage(doc);

    // The name value contains an input tag and "name=btnDelete7". Once escaped, it no longer
    // starts with "<input", so only the three real buttons are found.
    EXPECT_EQ(ButtonNames(page), (std::vector<std::string>{"btnAdd", "btnEdit1", "btnDelete1"}));
    EXPECT_NE(page.find("<b>x&quot;&gt;&lt;input type=&quot;button&quot; name=btnDelete7&gt;</b>"),
              std::string::npos);
    EXPECT_NE(page.find(ValueCell("&lt;i&gt;path&lt;/i&gt;")), std::string::npos);
    EXPECT_NE(page.find(ValueCell("C:\\R&amp;D\\&lt;a&gt;.exe")), std::string::npos);
    EXPECT_NE(page.find(ValueCell("app.exe &quot;a b&quot; &gt; out")), std::string::npos);
}

TEST_F(ConfigPage, MissingValuesShowEmpty) {
    PairList& pairs = doc.Pairs();
    // Application 1 has only a rule value. Application 2 says it has two command lines but stores
    // only the second one.
    pairs.addPair("Applications", "2");
    pairs.addPair("Application1_ruleValue", "only-value");
    pairs.addPair("Application2_name", "second");
    pairs.addPair("Application2_ruleType", "sixteen-letters!");
    pairs.addPair("Application2_ruleValue", "v2");
    pairs.addPair("Application2_CommandLines", "2");
    pairs.addPair("Application2_CommandLine2", "line two");
    const std::string page = BuildConfigPage(doc);

    EXPECT_EQ(ButtonNames(page), (std::vector<std::string>{"btnAdd", "btnEdit1", "btnDelete1",
                                                           "btnEdit2", "btnDelete2"}));
    // The trailing space matches the id of the first Delete button only, splitting the page into
    // the first application's rows and the rest.
    const size_t second = page.find("btnDelete1 ");
    const std::string first = page.substr(0, second), rest = page.substr(second);
    // A missing name shows as empty bold text, a missing rule type as an empty cell, and a missing
    // command-line count as "0".
    EXPECT_NE(first.find("align=left><b></b></TD></TR>"), std::string::npos);
    EXPECT_NE(first.find("Rule type </TD>" + ValueCell("") + "</TR>"), std::string::npos);
    EXPECT_NE(first.find("Rule value </TD>" + ValueCell("only-value")), std::string::npos);
    EXPECT_NE(first.find("Command Lines </TD>" + ValueCell("0")), std::string::npos);
    EXPECT_NE(rest.find("align=left><b>second</b></TD></TR>"), std::string::npos);
    // The sixteen-character rule type is shown as an empty cell, while the next test shows that
    // fifteen characters are kept.
    EXPECT_NE(rest.find("Rule type </TD>" + ValueCell("") + "</TR>"), std::string::npos);
    // The missing first command line gets an empty row, so the stored second one still appears
    // under its own number.
    EXPECT_NE(rest.find("Command Line1</TD>" + ValueCell("")), std::string::npos);
    EXPECT_NE(rest.find("Command Line2</TD>" + ValueCell("line two")), std::string::npos);
}

TEST_F(ConfigPage, FifteenLetterRuleTypeIsShown) {
    doc.Pairs().addPair("Applications", "1");
    doc.Pairs().addPair("Application1_ruleType", "fifteen-letters");
    EXPECT_NE(BuildConfigPage(doc).find("Rule type </TD>" + ValueCell("fifteen-letters")),
              std::string::npos);
}

// A count far beyond what the document holds is shown as stored, but only the rows the
// document can fill are built: the page stays small and shows every stored value.
TEST_F(ConfigPage, OverstatedCountsBuildASmallPage) {
    AddPathRule(doc, L"C:\\Tools\\app.exe", false, false, {L"app.exe -a"});
    // These counts are far above the one application and one command line the document holds.
    // 2147483647 is the largest int32 value.
    doc.Pairs().addPair("Application1_CommandLines", "2000000000");
    doc.Pairs().addPair("Applications", "2147483647");
    const std::string page = BuildConfigPage(doc);

    // Under 100000 bytes means no rows were built for the stated counts. The page must still end
    // with its closing tags, which are 8 + 7 + 7 = 22 characters.
    EXPECT_LT(page.size(), 100000u);
    EXPECT_NE(page.find("<p>Applications: 2147483647</p>"), std::string::npos);
    EXPECT_NE(page.find("Command Lines </TD>" + ValueCell("2000000000")), std::string::npos);
    EXPECT_NE(page.find("Command Line1</TD>" + ValueCell("app.exe -a")), std::string::npos);
    EXPECT_NE(page.find("btnDelete1 "), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 22), "</TABLE></BODY></HTML>");
}

TEST_F(ConfigPage, NegativeCountShowsNoTable) {
    // A negative count is shown as stored and builds no table.
    doc.Pairs().addPair("Applications", "-4");
    const std::string page = BuildConfigPage(doc);
    EXPECT_NE(page.find("<p>Applications: -4</p></BODY></HTML>"), std::string::npos);
    EXPECT_EQ(page.find("<TABLE"), std::string::npos);
}
