#include "tools/velmora_cfg/formats/application_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "tests/support/test_support.h"

namespace {

// Fills document with count path rules C:\app<N>.exe, the last with a command line.
void AddApplications(CConfigManager& document, int32_t count) {
    document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    for (int32_t app = 1; app <= count; ++app) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"C:\\app" + std::to_wstring(app) + L".exe");
        rule.EncodePath();
        if (app == count) rule.AddCommandLine(L"app.exe /q");
        EXPECT_TRUE(document.AddApplication(rule));
    }
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of line (which must exist) from the column where header's title starts.
std::string From(const std::string& line, const std::string& header, const char* title) {
    return line.substr(header.find(title));
}

TEST(ApplicationTable, TheColumnsStayApartAtEveryApplicationNumber) {
    for (const int32_t count : {9, 999, 10000}) {
        CConfigManager document;
        AddApplications(document, count);
        const std::vector<std::string> lines = LinesOf(velmora_cfg::ApplicationTable(document));
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[1], "Applications: " + std::to_string(count));
        const std::string& header = lines[3];
        const std::string number = std::to_string(count);
        // The last application's rule, its stored form and its command line, each in its column.
        const size_t last = lines.size() - 3;
        EXPECT_EQ(lines[last].substr(0, 2 + number.size() + 1), "  " + number + " ") << count;
        EXPECT_EQ(From(lines[last], header, "Type"), "path  C:\\app" + number + ".exe") << count;
        EXPECT_EQ(From(lines[last + 1], header, "Rule").rfind("stored as:", 0), 0u) << count;
        EXPECT_EQ(From(lines[last + 2], header, "Rule"), "command line: app.exe /q") << count;
        EXPECT_EQ(From(lines[4], header, "Type"), "path  C:\\app1.exe") << count;
    }
}

TEST(ApplicationTable, AnOverlongRuleTypeFromTheFileKeepsABlankBeforeTheRule) {
    CConfigManager document;
    AddApplications(document, 1);
    Pair* type = document.Pairs().findPair(AppKey(1, "ruleType"));
    ASSERT_NE(type, nullptr);
    type->setValue("pathological");
    const std::vector<std::string> lines = LinesOf(velmora_cfg::ApplicationTable(document));
    EXPECT_EQ(lines[4].rfind("  1    pathological ", 0), 0u) << lines[4];
}

// The table reads a rule as the console's editor does: a rule type in capitals is still a path
// rule, shown as the administrator typed it, with its options.
TEST(ApplicationTable, ShowsARuleTypeInAnyCaseAsTheEditorReadsIt) {
    for (const char* word : {"path", "PATH", "Path"}) {
        CConfigManager document;
        AddApplications(document, 1);
        document.Pairs().addPair(AppKey(1, "ruleType"), word);
        document.Pairs().addPair(AppKey(1, "ruleValue"), "?o*p\\Tools\\tool.exe");
        const std::vector<std::string> lines = LinesOf(velmora_cfg::ApplicationTable(document));
        const std::string& header = lines[3];
        EXPECT_EQ(From(lines[4], header, "Rule"),
                  "%ProgramFiles%\\Tools\\tool.exe  (ownership check)")
            << word;
        EXPECT_EQ(From(lines[5], header, "Rule"), "stored as:    ?o*p\\Tools\\tool.exe") << word;
    }
}

// A count in the file that says more than the document holds shows the blocks and command
// lines the console's page shows, and no empty ones beyond them.
TEST(ApplicationTable, ShowsTheBlocksAndCommandLinesTheDocumentHolds) {
    CConfigManager document;
    AddApplications(document, 2);
    document.Pairs().addPair(AppKey(1, "CommandLines"), "5");
    document.Pairs().addPair("Applications", "2147483647");
    const std::vector<std::string> lines = LinesOf(velmora_cfg::ApplicationTable(document));
    EXPECT_EQ(lines[1], "Applications: 2147483647");
    const std::string& header = lines[3];
    ASSERT_EQ(lines.size(), 9u) << velmora_cfg::ApplicationTable(document);
    EXPECT_EQ(From(lines[4], header, "Type"), "path  C:\\app1.exe");
    EXPECT_EQ(From(lines[6], header, "Type"), "path  C:\\app2.exe");
    EXPECT_EQ(From(lines[8], header, "Rule"), "command line: app.exe /q");
}

}  // namespace
