/*
 * Tests CConfigManager, which holds the configuration as an ordered list of key=value pairs. The
 * list has five header pairs and then ApplicationN_ pairs for each rule. The tests cover how hash
 * and path rules are written, which rules and characters adding refuses, what the readers return
 * for counts and command lines, and how deletion renumbers the applications after the deleted one.
 * Fixed creation time and user make each whole-document comparison exact, down to the order of the
 * pairs.
 */
#include "config/config_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/rule.h"
#include "tests/support/test_support.h"

using testing_support::ScriptedMessages;

namespace {
// Renders every pair as "key=value" in document order, so comparing these vectors checks both
// values and order.
std::vector<std::string> Lines(const CConfigManager& doc) {
    return testing_support::PairLines(doc.Pairs());
}

// The five pairs a new document starts with; count is text because the whole line is compared.
std::vector<std::string> Header(const std::string& count) {
    return {"ProductName=Velmora Professional", "version=1.0",
            "GeneratedOn=" + testing_support::FixedCreationTimeText(), "GeneratedBy=host\\admin",
            "Applications=" + count};
}

// The encoded path is set directly as "enc:" plus the path, so ruleValue shows exactly what was
// given. The ASSERT only ends this helper, not the calling test.
void AddPathRule(CConfigManager& doc, const std::wstring& path,
                 std::vector<std::wstring> commandLines = {}) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(path);
    rule.SetEncodedPath(L"enc:" + path);
    for (auto& line : commandLines) rule.AddCommandLine(line);
    ASSERT_TRUE(doc.AddApplication(rule));
}

void StartNewDocument(CConfigManager& doc) {
    // The fixed time and user make the GeneratedOn and GeneratedBy header lines predictable.
    doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
}

// Path rules C:\app1.exe to C:\appN.exe, numbered as their applications.
void AddNumberedPathRules(CConfigManager& doc, int count) {
    for (int i = 1; i <= count; ++i) AddPathRule(doc, L"C:\\app" + std::to_wstring(i) + L".exe");
}

// Each test of this fixture starts from a fresh document holding only the header.
class Document : public ::testing::Test {
protected:
    void SetUp() override { StartNewDocument(doc); }
    CConfigManager doc;
};
}  // namespace

TEST_F(Document, NewDocumentHasTheFiveHeaderPairs) {
    EXPECT_EQ(Lines(doc), Header("0"));
    EXPECT_EQ(doc.GetApplicationCount(), 0);
}

TEST(DocumentCount, MissingOrUnreadableCountKeepsTheLastValue) {
    CConfigManager doc;
    EXPECT_EQ(doc.GetApplicationCount(), 0);
    // A key in another case is still read as the count; the next pair's unreadable "x" leaves the
    // count at 3.
    doc.Pairs().addPair("applications", "3");
    EXPECT_EQ(doc.GetApplicationCount(), 3);
    doc.Pairs().addPair("Applications", "x");
    EXPECT_EQ(doc.GetApplicationCount(), 3);
}

TEST_F(Document, AppendsAHashRule) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_HASH);
    rule.SetSource(L"D:\\Admin\\setup.exe");
    rule.SetHashText("0x00112233445566778899aabbccddeeff00112233");
    // A hash rule writes four pairs: name and ruleSource both from the source path, and the hash
    // text as ruleValue.
    ASSERT_TRUE(doc.AddApplication(rule));
    std::vector<std::string> expected = Header("1");
    expected.insert(expected.end(),
                    {"Application1_name=D:\\Admin\\setup.exe", "Application1_ruleType=hash",
                     "Application1_ruleValue=0x00112233445566778899aabbccddeeff00112233",
                     "Application1_ruleSource=D:\\Admin\\setup.exe"});
    EXPECT_EQ(Lines(doc), expected);
}

TEST_F(Document, AppendsPathRulesWithAndWithoutCommandLines) {
    AddPathRule(doc, L"%ProgramFiles%\\Tool\\tool.exe", {L"tool.exe /a", L"tool.exe /b"});
    AddPathRule(doc, L"C:\\x.exe");
    std::vector<std::string> expected = Header("2");
    // Command lines come as CommandLine1..N followed by their CommandLines count; a rule with none
    // writes neither, and a path rule writes no ruleSource.
    expected.insert(
        expected.end(),
        {"Application1_name=%ProgramFiles%\\Tool\\tool.exe", "Application1_ruleType=path",
         "Application1_ruleValue=enc:%ProgramFiles%\\Tool\\tool.exe",
         "Application1_CommandLine1=tool.exe /a", "Application1_CommandLine2=tool.exe /b",
         "Application1_CommandLines=2", "Application2_name=C:\\x.exe", "Application2_ruleType=path",
         "Application2_ruleValue=enc:C:\\x.exe"});
    EXPECT_EQ(Lines(doc), expected);

    std::string value;
    EXPECT_TRUE(doc.GetAppRuleType(value, 1));
    EXPECT_EQ(value, "path");
    EXPECT_EQ(doc.GetAppCommandLineCount(1), 2);
    EXPECT_EQ(doc.GetAppCommandLineCount(2), 0);
    EXPECT_TRUE(doc.GetAppCommandLine(1, 2, value));
    EXPECT_EQ(value, "tool.exe /b");
    EXPECT_FALSE(doc.GetAppCommandLine(1, 3, value));
    EXPECT_FALSE(doc.GetAppRuleSource(1, value));
}

TEST_F(Document, RefusesRulesItCannotWrite) {
    ScriptedMessages messages;
    std::wstring refusal;
    CRule none;
    // A rule with no type set is refused, with the reason handed back through the pointer.
    EXPECT_FALSE(doc.AddApplication(none, &refusal));
    EXPECT_EQ(refusal, L"Developer error: rule type is neither Hash nor Path.");

    CRule broken;
    broken.SetRuleType(RULE_TYPE_PATH);
    broken.SetPath(L"C:\\x.exe");
    // A line break inside one command line is refused, since it could not be written as one pair.
    broken.AddCommandLine(L"first line\r\nsecond line");
    EXPECT_FALSE(doc.AddApplication(broken, &refusal));
    EXPECT_NE(refusal.find(L"line break"), std::wstring::npos);

    // Both refusals leave the document exactly as it was.
    EXPECT_EQ(Lines(doc), Header("0"));
    EXPECT_TRUE(messages.Shown().empty()) << "the document shows nothing itself";
}

// The workstations read Windows-1252: a character it lacks is refused with its name and place,
// never stored as "?", and the document stays as it was.
TEST_F(Document, RefusesACharacterTheCodePageCannotHold) {
    // Code pages cannot be switched on every test system, so the test is skipped there.
    if (!testing_support::CodePagesCanBeChosen())
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    const testing_support::CodePageInUse codePage(1252);
    std::wstring refusal;
    CRule path;
    path.SetRuleType(RULE_TYPE_PATH);
    path.SetPath(L"C:\\B\u00FCro\\app.exe");
    path.EncodePath();
    path.AddCommandLine(L"app.exe \u2192 x");  // →
    EXPECT_FALSE(doc.AddApplication(path, &refusal));
    // The refusal names the character, its code point and its position counted from 1: the arrow
    // follows "app.exe " (8 characters), so it is character 9.
    EXPECT_EQ(refusal,
              L"The command line \"app.exe \u2192 x\" cannot be written to the configuration "
              L"file: \"\u2192\" (U+2192, character 9) is not a character of Windows-1252, the "
              L"code page in which the workstations read it.");
    CRule hash;
    hash.SetRuleType(RULE_TYPE_HASH);
    hash.SetHashText("0x" + std::string(40, 'a'));
    // A hash rule's source path is checked against the code page too, and refused under 1252.
    hash.SetSource(L"/home/\u0418\u0432\u0430\u043D/tool.exe");
    EXPECT_FALSE(doc.AddApplication(hash, &refusal));
    EXPECT_NE(refusal.find(L"The path of the hashed file cannot be written"), std::wstring::npos);
    // After two refusals the document still holds only the header.
    EXPECT_EQ(Lines(doc), Header("0"));

    // In the code page of the workstations that read Cyrillic, the same source is written.
    const testing_support::CodePageInUse cyrillic(1251);
    // The same rule object is accepted once the code page can hold its source.
    EXPECT_TRUE(doc.AddApplication(hash, &refusal)) << refusal;
    std::string source;
    EXPECT_TRUE(doc.GetAppRuleSource(1, source));
    // The source is read back as bytes of the code page in use, not as wide text.
    EXPECT_EQ(source, "/home/\xC8\xE2\xE0\xED/tool.exe");
}

// The header's date and user never stop a save: in a code page that lacks the user's letters
// they are written as the C locale writes them.
TEST(DocumentHeader, ValuesTheCodePageCannotHoldTakeTheCLocalesForm) {
    if (!testing_support::CodePagesCanBeChosen())
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    const std::wstring russian =
        L"\u0441\u0443\u0431\u0431\u043E\u0442\u0430, 12 "
        L"\u0434\u0435\u043A\u0430\u0431\u0440\u044F 2026 "
        L"\u0433. 09:05:07";
    const std::wstring english = L"Saturday, December 12, 2026 09:05:07";
    {
        const testing_support::CodePageInUse codePage(1252);
        // When the code page cannot hold the first text, the second, C-locale text is written
        // instead.
        EXPECT_EQ(HeaderValueText(russian, english), "Saturday, December 12, 2026 09:05:07");
        // The French date fits in 1252, so the first text is kept and written in that code page's
        // bytes.
        EXPECT_EQ(HeaderValueText(L"samedi 12 d\u00E9cembre 2026", english),
                  "samedi 12 d\xE9"
                  "cembre 2026");
    }
    const testing_support::CodePageInUse cyrillic(1251);
    // Under 1251 the Russian text fits and is written first.
    EXPECT_EQ(HeaderValueText(russian, english).substr(0, 7), "\xF1\xF3\xE1\xE1\xEE\xF2\xE0");
}

TEST_F(Document, RuleTypeOfSixteenCharactersIsUnreadable) {
    doc.Pairs().addPair("Application1_ruleType", "123456789012345");
    std::string type;
    // A 15-character rule type is read.
    EXPECT_TRUE(doc.GetAppRuleType(type, 1));
    testing_support::TraceRecorder trace;
    // The second addPair gives the same key a 16-character value, which the reader refuses and
    // reports through the trace.
    doc.Pairs().addPair("Application1_ruleType", "1234567890123456");
    EXPECT_FALSE(doc.GetAppRuleType(type, 1));
    EXPECT_EQ(trace.Text(),
              "GetConfig::Key type length is greater than 16!!. Application "
              "Application1_ruleType ignored.\n");
}

TEST_F(Document, DeletingTheThirdOfTwelveRenumbersTheRest) {
    for (int i = 1; i <= 12; ++i)
        AddPathRule(doc, L"C:\\app" + std::to_wstring(i) + L".exe", {L"cmd" + std::to_wstring(i)});
    // Deleting application 3 of 12 shifts applications 4 to 12 down by one, so number i now holds
    // what was i+1.
    ASSERT_TRUE(doc.DeleteApplication(3));

    EXPECT_EQ(doc.GetApplicationCount(), 11);
    std::string name, line;
    for (int i = 1; i <= 11; ++i) {
        const int was = i < 3 ? i : i + 1;
        ASSERT_TRUE(doc.GetAppName(i, name));
        EXPECT_EQ(name, "C:\\app" + std::to_string(was) + ".exe");
        ASSERT_TRUE(doc.GetAppCommandLine(i, 1, line));
        EXPECT_EQ(line, "cmd" + std::to_string(was));
        EXPECT_EQ(doc.GetAppCommandLineCount(i), 1);
    }
    EXPECT_FALSE(doc.GetAppName(12, name));
    // Each remaining application keeps five pairs: name, ruleType, ruleValue, CommandLine1 and
    // CommandLines; 5 + 55 pairs in all.
    EXPECT_EQ(doc.Pairs().size(), 5u + 11u * 5u);
}

TEST_F(Document, DeletingTheOnlyApplicationLeavesTheHeader) {
    AddPathRule(doc, L"C:\\x.exe", {L"a"});
    ASSERT_TRUE(doc.DeleteApplication(1));
    // Deleting the only application also takes its command-line pairs and sets the count back to
    // 0.
    EXPECT_EQ(Lines(doc), Header("0"));
}

TEST_F(Document, DeleteOutOfRangeChangesNothing) {
    AddPathRule(doc, L"C:\\x.exe");
    const auto before = Lines(doc);
    // 0, a negative number and one past the count are all out of range, and each leaves the pairs
    // and count untouched.
    EXPECT_FALSE(doc.DeleteApplication(0));
    EXPECT_FALSE(doc.DeleteApplication(-1));
    EXPECT_FALSE(doc.DeleteApplication(2));
    EXPECT_EQ(Lines(doc), before);
    EXPECT_EQ(doc.GetApplicationCount(), 1);
}

TEST_F(Document, Sid2addAndUnknownPairsMoveWithTheirApplication) {
    AddNumberedPathRules(doc, 4);
    // Pairs the writer never makes are still bound to application 4 by their number.
    doc.Pairs().addPair("Application4_sid2add", "S-1-5-32-544");
    doc.Pairs().addPair("Application4_custom", "kept");

    CConfigManager second;
    StartNewDocument(second);
    AddNumberedPathRules(second, 4);
    second.Pairs().addPair("Application4_sid2add", "S-1-5-32-544");
    second.Pairs().addPair("Application4_custom", "kept");

    // Deleting 2 renames application 4's extra pairs to number 3 along with the rest of it.
    ASSERT_TRUE(doc.DeleteApplication(2));
    EXPECT_EQ(doc.Pairs().findPair("Application3_sid2add")->value(), "S-1-5-32-544");
    EXPECT_EQ(doc.Pairs().findPair("Application3_custom")->value(), "kept");
    EXPECT_EQ(doc.Pairs().findPair("Application4_custom"), nullptr);

    // Deleting the last application removes its sid2add, but its unknown pair is renumbered
    // instead.
    ASSERT_TRUE(second.DeleteApplication(4));
    EXPECT_EQ(second.Pairs().findPair("Application4_sid2add"), nullptr);
    EXPECT_EQ(second.Pairs().findPair("Application3_sid2add"), nullptr);
    // The unknown pair stays and takes the number of the application before it.
    EXPECT_EQ(second.Pairs().findPair("Application3_custom")->value(), "kept");
}

TEST_F(Document, DeletingAnyApplicationGivesTheDocumentBuiltWithoutIt) {
    // Hash and path rules, with and without command lines: deleting one of them leaves exactly
    // the pairs, order and numbers of a document to which it was never added.
    auto build = [](CConfigManager& document, int skipped) {
        StartNewDocument(document);
        for (int i = 1; i <= 12; ++i) {
            if (i == skipped) continue;
            const std::wstring n = std::to_wstring(i);
            CRule rule;
            if (i % 2) {
                rule.SetRuleType(RULE_TYPE_HASH);
                rule.SetSource(L"D:\\setup" + n + L".exe");
                rule.SetHashText("0x00112233445566778899aabbccddeeff0011223" + std::to_string(i));
            } else {
                rule.SetRuleType(RULE_TYPE_PATH);
                rule.SetPath(L"C:\\tool" + n + L".exe");
                rule.SetEncodedPath(L"enc" + n);
            }
            for (int line = 1; line <= i % 3; ++line)
                rule.AddCommandLine(L"cmd" + n + L"/" + std::to_wstring(line));
            ASSERT_TRUE(document.AddApplication(rule));
        }
    };
    // Deletes the first, an early path rule, a middle one, and the last two.
    for (const int deleted : {1, 2, 6, 11, 12}) {
        SCOPED_TRACE(deleted);
        CConfigManager all, without;
        build(all, 0);
        build(without, deleted);
        ASSERT_TRUE(all.DeleteApplication(deleted));
        EXPECT_EQ(Lines(all), Lines(without));
    }
}

TEST_F(Document, RenumberingNeverOverwritesAPairOfAnotherApplication) {
    // A hand-edited file: application 2 is a hash rule, and a stray rule type of a third
    // application, which has no name, stands after it.
    AddPathRule(doc, L"C:\\first.exe");
    CRule hash;
    hash.SetRuleType(RULE_TYPE_HASH);
    hash.SetSource(L"D:\\setup.exe");
    hash.SetHashText("0x00112233445566778899aabbccddeeff00112233");
    ASSERT_TRUE(doc.AddApplication(hash));
    // A stray pair for a third application that has no name, so the count stays 2.
    doc.Pairs().addPair("Application3_ruleType", "path");
    ASSERT_TRUE(doc.DeleteApplication(1));

    std::string type, value;
    ASSERT_TRUE(doc.GetAppRuleType(type, 1));
    EXPECT_EQ(type, "hash");
    ASSERT_TRUE(doc.GetAppRuleValue(1, value));
    EXPECT_EQ(value, "0x00112233445566778899aabbccddeeff00112233");
    // After deleting 1, the hash rule becomes 1 and the stray becomes 2.
    ASSERT_TRUE(doc.GetAppRuleType(type, 2));  // the stray keeps its place after application 1
    EXPECT_EQ(type, "path");
    // 5 header pairs, 4 for the hash rule (name, ruleType, ruleValue, ruleSource) and 1 stray.
    EXPECT_EQ(doc.Pairs().size(), 5u + 4u + 1u);

    // A pair the deleted application leaves behind takes the number before it only where that
    // application has no such pair; otherwise it goes with the application it belonged to.
    CConfigManager second;
    StartNewDocument(second);
    AddNumberedPathRules(second, 3);
    second.Pairs().addPair("Application2_custom", "of two");
    second.Pairs().addPair("Application3_custom", "of three");
    second.Pairs().addPair("Application3_other", "moves");
    // Application 3's custom pair is dropped because application 2 already has one; its other pair
    // moves to number 2.
    ASSERT_TRUE(second.DeleteApplication(3));
    EXPECT_EQ(second.Pairs().findPair("Application2_custom")->value(), "of two");
    EXPECT_EQ(second.Pairs().findPair("Application2_other")->value(), "moves");
    EXPECT_EQ(second.Pairs().findPair("Application3_custom"), nullptr);

    // Pairs keep their places and their applications whatever order a hand-edited file has.
    CConfigManager third;
    // Pairs are added straight into an empty document, so there is no header, and application 3
    // comes before application 2.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"Applications", "3"},
                                                          {"Application1_name", "a"},
                                                          {"Application3_name", "c"},
                                                          {"Application3_ruleType", "path"},
                                                          {"Application2_name", "b"},
                                                          {"Application2_ruleType", "hash"}})
        third.Pairs().addPair(key, value);
    // Renumbering rewrites keys where they stand: 3 becomes 2 and 2 becomes 1, without reordering
    // the pairs.
    ASSERT_TRUE(third.DeleteApplication(1));
    EXPECT_EQ(Lines(third),
              (std::vector<std::string>{"Applications=2", "Application2_name=c",
                                        "Application2_ruleType=path", "Application1_name=b",
                                        "Application1_ruleType=hash"}));
}

TEST_F(Document, CommandLineCountsBeyondThePairsReadOnlyThePairs) {
    AddPathRule(doc, L"C:\\a.exe", {L"one", L"two"});
    AddPathRule(doc, L"C:\\b.exe", {L"b"});
    doc.Pairs().addPair("Application1_CommandLine4", "four");
    // A count of 5 and the largest int32 both read only the lines that exist: 1, 2 and 4.
    for (const char* count : {"5", "2147483647"}) {
        SCOPED_TRACE(count);
        doc.Pairs().addPair("Application1_CommandLines", count);
        // Missing lines are left out, not made up empty.
        EXPECT_EQ(doc.GetAppCommandLines(1), (std::vector<std::string>{"one", "two", "four"}));
    }
    // Deleting ends, and takes every command line the application has up to its count.
    ASSERT_TRUE(doc.DeleteApplication(1));
    EXPECT_EQ(doc.GetAppCommandLines(1), (std::vector<std::string>{"b"}));
    // Deleting takes CommandLine4 as well; application 2 becomes 1 with five pairs, after the 5
    // header pairs.
    EXPECT_EQ(doc.Pairs().size(), 5u + 5u);
}

TEST_F(Document, AddingWhenTheCountCannotGrowIsRefused) {
    AddPathRule(doc, L"C:\\a.exe");
    // A count of 2147483647 cannot grow by one, so the next addition is refused and nothing is
    // written.
    doc.Pairs().addPair("Applications", "2147483647");
    const auto before = Lines(doc);
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(L"C:\\b.exe");
    std::wstring refusal;
    EXPECT_FALSE(doc.AddApplication(rule, &refusal));
    EXPECT_EQ(Lines(doc), before);
    // The refusal mentions the count that could not grow.
    EXPECT_NE(refusal.find(L"2147483647"), std::wstring::npos);

    // A negative count is no number of applications: the next one is application 1.
    CConfigManager negative;
    // A negative count is read as no applications, so the added rule becomes application 1.
    negative.Pairs().addPair("Applications", "-4");
    ASSERT_TRUE(negative.AddApplication(rule));
    EXPECT_EQ(negative.GetApplicationCount(), 1);
    std::string name;
    EXPECT_TRUE(negative.GetAppName(1, name));
}

// Pairs a hand edit left beyond the count, numbered as the next application, would join it: a
// stray rule value would change what it elevates. The addition holds exactly what was added.
TEST_F(Document, AnAdditionHoldsNothingOfPairsLeftUnderItsNumber) {
    AddPathRule(doc, L"C:\\a.exe");
    doc.Pairs().addPair("Application2_ruleValue", "0x0011223344556677889900112233445566778899");
    // Stray pairs under number 2 are removed when application 2 is added, whatever the key's case;
    // Application20_name stays where it was because its number differs.
    doc.Pairs().addPair("APPLICATION2_CommandLine3", "stray.exe /all");
    doc.Pairs().addPair("Application2_sid2add", "S-1-5-32-544");
    doc.Pairs().addPair("Application20_name", "another number");
    AddPathRule(doc, L"C:\\b.exe");

    std::vector<std::string> expected = Header("2");
    for (const char* line : {"Application1_name=C:\\a.exe", "Application1_ruleType=path",
                             "Application1_ruleValue=enc:C:\\a.exe",
                             "Application20_name=another number", "Application2_name=C:\\b.exe",
                             "Application2_ruleType=path", "Application2_ruleValue=enc:C:\\b.exe"})
        expected.push_back(line);
    EXPECT_EQ(Lines(doc), expected);

    // Additions that cannot meet a stray skip the search; the one that takes its number does not.
    for (int i = 3; i <= 19; ++i) AddPathRule(doc, L"C:\\n.exe");
    ASSERT_TRUE(doc.Pairs().findPair("Application20_name"));
    // Adding application 20 replaces the stray name with its own.
    AddPathRule(doc, L"C:\\twenty.exe");
    std::string name;
    ASSERT_TRUE(doc.GetAppName(20, name));
    EXPECT_EQ(name, "C:\\twenty.exe");
    // 5 header pairs and 3 pairs for each of 20 path rules, with nothing stray left.
    EXPECT_EQ(doc.Pairs().size(), Header("20").size() + 20u * 3u);
}

// Deleting any one application leaves exactly the pairs of a document made without it: every
// pair of a hash rule goes, its source included, and nothing of it is renumbered onto the
// application before it.
TEST(DocumentDelete, LeavesThePairsOfADocumentMadeWithoutThatApplication) {
    // Two hash rules between two path rules, one of them with command lines.
    constexpr int32_t kApplications = 4;
    // Applications 1 and 4 are path rules with one command line each, 2 is a hash rule without
    // lines, and 3 is a hash rule with two.
    auto add = [](CConfigManager& doc, int32_t which) {
        CRule rule;
        if (which == 1 || which == 4) {
            const std::wstring path = which == 1 ? L"C:\\first.exe" : L"C:\\last.exe";
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(path);
            rule.SetEncodedPath(L"enc:" + path);
            rule.AddCommandLine(L"run " + path);
        } else {
            rule.SetRuleType(RULE_TYPE_HASH);
            rule.SetSource(which == 2 ? L"D:\\Admin\\setup.exe" : L"E:\\tool.exe");
            rule.SetHashText("0x00112233445566778899aabbccddeeff0011223" + std::to_string(which));
            if (which == 3) {
                rule.AddCommandLine(L"tool /a");
                rule.AddCommandLine(L"tool /b");
            }
        }
        ASSERT_TRUE(doc.AddApplication(rule));
    };
    auto make = [&](CConfigManager& doc, int32_t without) {
        StartNewDocument(doc);
        for (int32_t which = 1; which <= kApplications; ++which) {
            if (which != without) add(doc, which);
        }
    };
    // Each of the four positions is deleted in turn and compared with a document built without
    // that application.
    for (int32_t app = 1; app <= kApplications; ++app) {
        SCOPED_TRACE(app);
        CConfigManager doc, expected;
        ASSERT_NO_FATAL_FAILURE(make(doc, 0));
        ASSERT_NO_FATAL_FAILURE(make(expected, app));
        ASSERT_TRUE(doc.DeleteApplication(app));
        EXPECT_EQ(Lines(doc), Lines(expected));
        EXPECT_EQ(doc.GetApplicationCount(), kApplications - 1);
    }
}
