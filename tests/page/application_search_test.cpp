// Finding applications: which fields match, ignoring case; only what the page shows is read; the
// finder moves through the matches with wrap-around and narrows as the text grows.
#include "page/application_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "page/page_plan.h"
#include "tests/support/test_support.h"

namespace {

class ApplicationSearchTest : public testing::Test {
protected:
    void SetUp() override {
        doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    }

    void AddPath(const std::wstring& path, std::vector<std::wstring> commandLines = {}) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(path);
        ASSERT_TRUE(rule.EncodePath());
        for (auto& line : commandLines) rule.AddCommandLine(std::move(line));
        ASSERT_TRUE(doc.AddApplication(rule));
    }
    void AddHash(const std::wstring& source) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_HASH);
        rule.SetSource(source);
        rule.SetHashText("0x00112233445566778899aabbccddeeff00112233");
        ASSERT_TRUE(doc.AddApplication(rule));
    }
    std::vector<int32_t> Find(const std::wstring& text) {
        const PagePlan plan(doc);
        return FindApplications(doc, plan, text);
    }

    CConfigManager doc;
};

}  // namespace

TEST_F(ApplicationSearchTest, MatchesNameStoredAndShownRuleValueAndCommandLinesIgnoringCase) {
    AddPath(L"%ProgramFiles%\\Editor\\edit.exe");           // 1: stored as *p\Editor\edit.exe
    AddHash(L"C:\\Tools\\Setup.exe");                       // 2
    AddPath(L"C:\\Apps\\*", {L"backup.exe /FULL /Quiet"});  // 3
    AddPath(L"D:\\Caf\u00C9\\menu.exe");                    // 4: É, Latin-1
    AddPath(L"C:\\Misc\\tool.exe");  // 5: a hand edit puts a marker inside its stored form
    doc.Pairs().addPair("Application5_ruleValue", "?oC:\\ab?ocd\\x.exe");
    struct Case {
        const wchar_t* text;
        std::vector<int32_t> matches;
    } cases[] = {
        {L"%programfiles%", {1}},    // the path as shown
        {L"FILES%\\edit", {1}},      // across the end of a placeholder
        {L"rogramfi", {1}},          // inside one
        {L"abcd", {5}},              // where a marker was taken out
        {L"*P\\EDITOR", {1}},        // the path as stored
        {L"setup", {2}},             // a hash rule's name
        {L"AABBCC", {2}},            // a hash rule's value
        {L"/full /quiet", {3}},      // a command line
        {L"caf\u00E9", {4}},         // é finds É
        {L".EXE", {1, 2, 3, 4, 5}},  // 3 by its command line
        {L"backup.EXE", {3}},
        {L"nowhere", {}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.text), c.matches) << std::wstring(c.text).size() << " chars";
}

// In Japanese Windows' code page the second byte of 表 is a backslash: a search for "\" finds
// only the real backslashes of a path, not the one hidden in 表.
TEST_F(ApplicationSearchTest, ADoubleByteCodePageIsSearchedByCharacters) {
    if (!testing_support::CodePagesCanBeChosen())
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    const testing_support::CodePageInUse codePage(932);
    AddHash(L"C:\u8868");    // 1: bytes 43 3A 95 5C
    AddHash(L"C:\\\u8868");  // 2: a backslash of its own
    EXPECT_EQ(Find(L"\\"), std::vector<int32_t>{2});
    EXPECT_EQ(Find(L"\u8868"), (std::vector<int32_t>{1, 2}));
}

TEST(FoldCaseForSearch, FoldsAsciiLatinGreekAndCyrillicCapitalsOnly) {
    EXPECT_EQ(FoldCaseForSearch(L"ABC xyz 09_\u00D7\u00DF"), L"abc xyz 09_\u00D7\u00DF");
    EXPECT_EQ(FoldCaseForSearch(L"\u00C0\u00DE\u0160\u0152\u017D\u0178\u0141"),
              L"\u00E0\u00FE\u0161\u0153\u017E\u00FF\u0142");
    EXPECT_EQ(FoldCaseForSearch(L"\u03A3\u0416\u0401"), L"\u03C3\u0436\u0451");
}

TEST_F(ApplicationSearchTest, ReadsOnlyTheCommandLinesAndBlocksThePageShows) {
    AddPath(L"C:\\One\\one.exe", {L"one.exe /a"});
    // A count says ten command lines; the document holds one, and a stray eleventh the page
    // does not show. An application count beyond the pairs adds no block to search.
    doc.Pairs().addPair("Application1_CommandLines", "10");
    doc.Pairs().addPair("Application1_CommandLine11", "hidden.exe");
    doc.SetApplicationCount(2000000000);
    EXPECT_EQ(Find(L"one.exe /a"), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Find(L"hidden").empty());
}

TEST_F(ApplicationSearchTest, FinderMovesBothWaysWithWrapAroundAndNarrowsAsTextGrows) {
    for (int app = 1; app <= 9; ++app)
        AddPath(L"C:\\" + std::wstring(app % 3 == 0 ? L"Tool" : L"Game") + std::to_wstring(app) +
                L"\\x.exe");
    const PagePlan plan(doc);
    ApplicationFinder finder;
    using Found = ApplicationFinder::Found;
    auto same = [](const Found& f, int32_t app, size_t ordinal, bool wrapped) {
        return f.app == app && f.ordinal == ordinal && f.matches == 3 && f.wrapped == wrapped;
    };
    EXPECT_TRUE(same(finder.Search(doc, plan, L"tool"), 3, 1, false));
    EXPECT_TRUE(same(finder.Next(), 6, 2, false));
    EXPECT_TRUE(same(finder.Next(), 9, 3, false));
    EXPECT_TRUE(same(finder.Next(), 3, 1, true));
    EXPECT_TRUE(same(finder.Previous(), 9, 3, true));
    EXPECT_TRUE(same(finder.Previous(), 6, 2, false));

    // Typing on keeps the current match while it matches, and moves to the next one otherwise.
    const Found six = finder.Search(doc, plan, L"TOOL6");
    EXPECT_EQ(six.app, 6);
    EXPECT_EQ(six.matches, 1u);
    EXPECT_EQ(finder.Search(doc, plan, L"tool6x").app, 0);
    EXPECT_EQ(finder.Current(), 0);
    EXPECT_EQ(finder.Search(doc, plan, L"game").matches, 6u);

    // After the document changes, the finder searches it whole again.
    AddPath(L"C:\\Tool10\\x.exe");
    finder.Forget();
    const PagePlan changed(doc);
    EXPECT_EQ(finder.Search(doc, changed, L"tool").matches, 4u);
}

// The finder narrows the last matches only when the new text extends the last one (ignoring
// case): any other text, however long, is searched for among all the applications. Each text of
// a sequence finds what a search of its own finds.
TEST_F(ApplicationSearchTest, FinderFindsWhatAFreshSearchFindsAfterAnyEarlierText) {
    for (int app = 1; app <= 9; ++app)
        AddPath(L"C:\\" + std::wstring(app % 3 == 0 ? L"Tool" : L"Game") + std::to_wstring(app) +
                L"\\x.exe");
    const PagePlan plan(doc);
    const std::vector<std::vector<std::wstring>> sequences = {
        {L"tool", L"game"},                  // as long, not an extension
        {L"tool", L"games"},                 // longer, not an extension
        {L"tool3", L"game1"},                // the current match matches no longer
        {L"game", L"GAME", L"gAmE7"},        // the same text in other case, then extended
        {L"tool", L"tool", L"toolx"},        // the same text again, then extended to nothing
        {L"x", L"tool6", L"game"},           // a text in every application, then others
        {L"TOOL", L"tool9", L"", L"game2"},  // an empty text between
    };
    for (const auto& texts : sequences) {
        ApplicationFinder finder;
        std::wstring sequence;
        for (const std::wstring& text : texts) {
            sequence += L" \"" + text + L"\"";
            const ApplicationFinder::Found found = finder.Search(doc, plan, text);
            const std::vector<int32_t> alone = FindApplications(doc, plan, text);
            EXPECT_EQ(found.matches, alone.size()) << testing::PrintToString(sequence);
            EXPECT_TRUE(alone.empty()
                            ? found.app == 0
                            : std::find(alone.begin(), alone.end(), found.app) != alone.end())
                << testing::PrintToString(sequence) << " found " << found.app;
        }
    }
}
