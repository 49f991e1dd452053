// What the page shows of a document: blocks and command-line rows bounded by what the document
// holds, planned again from a changed application on with the same result as planned afresh.
#include "page/page_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "page/config_page.h"
#include "tests/support/test_support.h"

namespace {

class PagePlanTest : public testing::Test {
protected:
    void SetUp() override {
        doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    }

    // Adds a path rule with commandLines command lines. Its path is numbered one past the current
    // count, so each added application has a path of its own.
    void AddApplication(int commandLines) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"C:\\Tools\\app" + std::to_wstring(doc.GetApplicationCount() + 1) + L".exe");
        // A failed ASSERT here ends only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(rule.EncodePath());
        for (int line = 1; line <= commandLines; ++line)
            rule.AddCommandLine(L"app.exe /" + std::to_wstring(line));
        ASSERT_TRUE(doc.AddApplication(rule));
    }
    // Lists each block's command-line row count and checks that CommandLineRowsBefore is their
    // running sum: the rows before block app+1 are those before app plus app's own.
    std::vector<int32_t> Rows(const PagePlan& plan) {
        std::vector<int32_t> rows;
        for (int32_t app = 1; app <= plan.BlockCount(); ++app) {
            EXPECT_EQ(plan.CommandLineRowsBefore(app + 1),
                      plan.CommandLineRowsBefore(app) + plan.CommandLineRows(app));
            rows.push_back(plan.CommandLineRows(app));
        }
        return rows;
    }

    CConfigManager doc;
};

}  // namespace

TEST_F(PagePlanTest, ASoundDocumentShowsEveryApplicationAndCommandLine) {
    for (const int lines : {0, 2, 1}) AddApplication(lines);
    const PagePlan plan(doc);
    EXPECT_EQ(plan.ApplicationCount(), 3);
    EXPECT_TRUE(plan.HasTable());
    // The rows follow each application's command lines, 0, 2 and 1. Before block 4, one past the
    // last, stand all 0 + 2 + 1 = 3 rows.
    EXPECT_EQ(Rows(plan), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(plan.CommandLineRowsBefore(1), 0);
    EXPECT_EQ(plan.CommandLineRowsBefore(4), 3);
}

struct OverstatedCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> pairs;
    // junkKeys is how many unrelated pairs are added after the case's own; rows lists the expected
    // command-line rows of each block.
    int32_t junkKeys;
    std::vector<int32_t> rows;
};

// Counts a hand-edited or hostile file states beyond what it holds build no more than it holds.
TEST_F(PagePlanTest, CountsAreBoundedByWhatTheDocumentHolds) {
    // Each case starts from one hash-rule application with one command line, so {1} means nothing
    // more was planned. A lone far key meets the bound exactly: 5 blocks plus 1 row, or 1 block
    // plus 5 rows, make 6.
    const OverstatedCase cases[] = {
        {"huge count, junk keys", {{"Applications", "2147483647"}}, 200000, {1}},
        // No more blocks and rows than the pairs that blocks show: the five of application 1
        // (its rule source is not shown) and the far name.
        {"huge count, a lone far application",
         {{"Applications", "2147483647"}, {"Application2000000000_name", "x"}},
         0,
         {1, 0, 0, 0, 0}},
        {"huge count, a lone far application, junk keys",
         {{"Applications", "2147483647"}, {"Application2000000000_name", "x"}},
         20000,
         {1, 0, 0, 0, 0}},
        {"huge command-line count, a far command line, junk keys",
         {{"Application1_CommandLines", "2147483647"}, {"Application1_CommandLine2000000000", "x"}},
         20000,
         {5}},
        {"huge command-line count, junk keys",
         {{"Application1_CommandLines", "2147483647"}},
         200000,
         {1}},
        {"command lines above the count are not shown",
         {{"Application1_CommandLines", "0"}},
         0,
         {0}},
        {"a gap in the command lines shows empty",
         {{"Application1_CommandLines", "5"}, {"Application1_CommandLine3", "three"}},
         0,
         {3}},
        {"keys in another case count",
         {{"APPLICATION2_NAME", "second"}, {"Applications", "9"}},
         0,
         {1, 0}},
        {"numbers with leading zeros are other keys",
         {{"Applications", "9"}, {"Application02_name", "x"}, {"Application1_CommandLine01", "x"}},
         0,
         {1}},
        {"negative count", {{"Applications", "-4"}}, 0, {}},
    };
    for (const OverstatedCase& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigManager document;
        document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        CRule rule;
        rule.SetRuleType(RULE_TYPE_HASH);
        rule.SetSource(L"C:\\a.exe");
        rule.SetHashText("0x00112233445566778899aabbccddeeff00112233");
        rule.AddCommandLine(L"a.exe");
        ASSERT_TRUE(document.AddApplication(rule));
        // The case's pairs go straight into the document's pairs, past AddApplication, as a
        // hand-edited file would hold them.
        for (const auto& [key, value] : c.pairs) document.Pairs().addPair(key, value);
        for (int32_t junk = 0; junk < c.junkKeys; ++junk)
            document.Pairs().addPair("Junk" + std::to_string(junk), "x");

        const PagePlan plan(document);
        EXPECT_EQ(Rows(plan), c.rows);
        // The page built from such a document also stays under 20000 in size, even with counts of
        // 2147483647 and 200000 junk keys.
        EXPECT_LT(BuildConfigPage(document).size(), 20000u);
    }
}

TEST_F(PagePlanTest, PlanningFromAChangedApplicationMatchesPlanningAfresh) {
    // app % 4 gives 1, 2, 3, 0 and then repeats, so neighbouring blocks differ in their rows.
    for (int app = 1; app <= 40; ++app) AddApplication(app % 4);
    PagePlan plan(doc);

    ASSERT_TRUE(doc.DeleteApplication(17));
    // Update replans from application 17 on, and the result must equal a plan made afresh from the
    // changed document.
    plan.Update(doc, 17);
    EXPECT_EQ(Rows(plan), Rows(PagePlan(doc)));

    AddApplication(7);
    // With 39 left, the new application is number 40, so the replan starts at the last block and
    // the count is back at 40.
    plan.Update(doc, doc.GetApplicationCount());
    EXPECT_EQ(Rows(plan), Rows(PagePlan(doc)));
    EXPECT_EQ(plan.BlockCount(), 40);

    // Deleting from the last down means each number still names an application when its turn
    // comes.
    for (int app = 40; app >= 1; --app) ASSERT_TRUE(doc.DeleteApplication(app));
    // With nothing left, a replan from 1 leaves no blocks and no table.
    plan.Update(doc, 1);
    EXPECT_EQ(plan.BlockCount(), 0);
    EXPECT_FALSE(plan.HasTable());
}
