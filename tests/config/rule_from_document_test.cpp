/*
 * Tests ReadRuleFromDocument, which rebuilds one application's CRule from the document's
 * Application-numbered pairs, and RuleTypeOfWord. Each case builds a fresh CConfigManager holding
 * an Applications count and the stored pairs, reads application 1 and compares the rule's getters
 * with the expected record. The cases cover the rule-type word, a missing or overlong type, hash
 * and path forms, command lines with gaps in their numbering, a round trip through AddApplication,
 * and reading without command lines.
 */
#include "config/rule_from_document.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"

namespace {

// The rule-type words a file can hold, and the type the editor reads back from each: the two
// words in any case of the letters, nothing else.
struct WordCase {
    const char* word;
    RuleType type;
};

// Only hash and path are accepted, in any mix of ASCII case. Spaces, a plural, a short prefix, an
// empty word or a non-ASCII letter give RULE_TYPE_NONE.
const WordCase kWordCases[] = {
    {"hash", RULE_TYPE_HASH},
    {"path", RULE_TYPE_PATH},
    {"HASH", RULE_TYPE_HASH},
    {"Path", RULE_TYPE_PATH},
    {"pAtH", RULE_TYPE_PATH},
    {"hAsH", RULE_TYPE_HASH},
    {"", RULE_TYPE_NONE},
    {"script", RULE_TYPE_NONE},
    {"paths", RULE_TYPE_NONE},
    {"pat", RULE_TYPE_NONE},
    {"hash ", RULE_TYPE_NONE},
    {" path", RULE_TYPE_NONE},
    {"h\xC3\xA1sh", RULE_TYPE_NONE},
};

// One application's stored pairs (application 1), and the record read back from them.
struct Application {
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Reads application 1 of a document holding application's pairs into rule.
bool ReadStored(const Application& application, CRule& rule) {
    // Applications=1 goes in first so the document holds one application, followed by the pairs
    // exactly as given.
    CConfigManager document;
    document.Pairs().addPair("Applications", "1");
    for (const auto& [key, value] : application.pairs) document.Pairs().addPair(key, value);
    return ReadRuleFromDocument(document, 1, rule);
}

}  // namespace

TEST(RuleFromDocument, TakesTheTwoRuleTypeWordsInAnyCaseAndNothingElse) {
    for (const WordCase& c : kWordCases) {
        SCOPED_TRACE(std::string("\"") + c.word + "\"");
        EXPECT_EQ(RuleTypeOfWord(c.word), c.type);
        CRule rule;
        // Reading succeeds exactly when the word names a type, and the rule ends up with that
        // word's type either way, NONE when refused.
        EXPECT_EQ(ReadStored({{{"Application1_ruleType", c.word},
                               {"Application1_ruleValue", "C:\\a.exe"}}},
                             rule),
                  c.type != RULE_TYPE_NONE);
        EXPECT_EQ(rule.GetRuleType(), c.type);
    }
}

TEST(RuleFromDocument, AMissingOrOverlongRuleTypeLeavesTheRecordUntouched) {
    // A null word means no ruleType pair is added at all; the sixteen-letter word is the overlong
    // case. In both, reading fails and the CRule keeps its default type, empty stored path and no
    // command lines, even though the other pairs are present.
    for (const char* word : {static_cast<const char*>(nullptr), "pathpathpathpath"}) {
        SCOPED_TRACE(word ? word : "(missing)");
        Application application{{{"Application1_ruleValue", "C:\\a.exe"},
                                 {"Application1_CommandLine1", "a.exe /q"},
                                 {"Application1_CommandLines", "1"}}};
        if (word) application.pairs.emplace_back("Application1_ruleType", word);
        CRule rule;
        EXPECT_FALSE(ReadStored(application, rule));
        EXPECT_EQ(rule.GetRuleType(), RULE_TYPE_NONE);
        EXPECT_EQ(rule.GetEncodedPath(), L"");
        EXPECT_EQ(rule.GetCommandLineCount(), 0);
    }
}

namespace {
// The stored pairs of one case and every getter value the read record must show; what names the
// case in test output.
struct RecordCase {
    const char* what;
    Application stored;
    RuleType type;
    std::wstring path;
    bool ownershipCheck;
    bool recursive;
    std::string hashText;
    std::wstring source;
    std::vector<std::wstring> commandLines;
};

// The hash text as the cases expect it back, with lower-case letters.
const std::string kHash = "0x00112233445566778899aabbccddeeff00112233";

// A 41-character prefix still gives a hash rule, but with empty hash text. A path rule's path and
// flags come from ruleValue, not from the name pair. A missing ruleValue gives a path rule with an
// empty path. Command lines are just those present, numbers 1 and 4, whatever the count says.
const RecordCase kRecordCases[] = {
    {"a hash rule with its source and command lines",
     {{{"Application1_name", "/opt/tool"},
       {"Application1_ruleType", "hash"},
       {"Application1_ruleValue", kHash},
       {"Application1_ruleSource", "/opt/tool"},
       {"Application1_CommandLine1", "tool --x"},
       {"Application1_CommandLine2", "tool --y"},
       {"Application1_CommandLines", "2"}}},
     RULE_TYPE_HASH,
     L"",
     false,
     false,
     kHash,
     L"/opt/tool",
     {L"tool --x", L"tool --y"}},
    {"a hash in capitals reads back in lower case",
     {{{"Application1_ruleType", "HASH"},
       {"Application1_ruleValue", "0X00112233445566778899AABBCCDDEEFF00112233"}}},
     RULE_TYPE_HASH,
     L"",
     false,
     false,
     kHash,
     L"",
     {}},
    {"a hash text of 41 characters is no hash",
     {{{"Application1_ruleType", "hash"}, {"Application1_ruleValue", kHash.substr(0, 41)}}},
     RULE_TYPE_HASH,
     L"",
     false,
     false,
     "",
     L"",
     {}},
    {"a path rule with both options, spelt in mixed case",
     {{{"Application1_name", "ignored: the path comes from the stored form"},
       {"Application1_ruleType", "Path"},
       {"Application1_ruleValue", "?r?o*p\\Tools\\app.exe"}}},
     RULE_TYPE_PATH,
     L"%ProgramFiles%\\Tools\\app.exe",
     true,
     true,
     "",
     L"",
     {}},
    {"a path rule without options",
     {{{"Application1_ruleType", "PATH"}, {"Application1_ruleValue", "*d\\x.exe"}}},
     RULE_TYPE_PATH,
     L"%SystemDrive%\\x.exe",
     false,
     false,
     "",
     L"",
     {}},
    {"a path rule without a stored form",
     {{{"Application1_ruleType", "path"}}},
     RULE_TYPE_PATH,
     L"",
     false,
     false,
     "",
     L"",
     {}},
    {"only the command lines the document holds, whatever the count",
     {{{"Application1_ruleType", "path"},
       {"Application1_ruleValue", "C:\\a.exe"},
       {"Application1_CommandLine1", "first"},
       {"Application1_CommandLine4", "fourth"},
       {"Application1_CommandLines", "2147483647"}}},
     RULE_TYPE_PATH,
     L"C:\\a.exe",
     false,
     false,
     "",
     L"",
     {L"first", L"fourth"}},
};

// Lets the parameterized test report each case by its what text.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.what; }

class RuleFromDocumentRecord : public ::testing::TestWithParam<RecordCase> {};
}  // namespace

// Command lines are gathered through the count the rule reports, so a case whose numbering has a
// gap must still list each line present, once.
TEST_P(RuleFromDocumentRecord, RebuildsTheRecordTheEditorShows) {
    const RecordCase& c = GetParam();
    CRule rule;
    ASSERT_TRUE(ReadStored(c.stored, rule));
    EXPECT_EQ(rule.GetRuleType(), c.type);
    EXPECT_EQ(rule.GetPath(), c.path);
    EXPECT_EQ(rule.GetOwnershipCheck(), c.ownershipCheck);
    EXPECT_EQ(rule.GetRecursive(), c.recursive);
    EXPECT_EQ(rule.GetHashText(), c.hashText);
    EXPECT_EQ(rule.GetSource(), c.source);
    std::vector<std::wstring> lines;
    for (int32_t i = 0; i < rule.GetCommandLineCount(); ++i)
        lines.push_back(rule.GetCommandLine(i));
    EXPECT_EQ(lines, c.commandLines);
}

INSTANTIATE_TEST_SUITE_P(Applications, RuleFromDocumentRecord, ::testing::ValuesIn(kRecordCases));

// What AddApplication writes, read back, is the record that was added.
TEST(RuleFromDocument, ReadsBackWhatTheDocumentWasGiven) {
    CConfigManager document;
    // With the count at 0, the added application becomes number 1, which is read back below.
    document.Pairs().addPair("Applications", "0");
    CRule added;
    added.SetRuleType(RULE_TYPE_PATH);
    added.SetPath(L"%SystemRoot%\\system32\\app.exe");
    added.SetRecursive(true);
    // EncodePath fills the stored form, which must equal the form read back.
    added.EncodePath();
    added.AddCommandLine(L"app.exe /all");
    ASSERT_TRUE(document.AddApplication(added));

    CRule read;
    ASSERT_TRUE(ReadRuleFromDocument(document, 1, read));
    EXPECT_EQ(read.GetRuleType(), RULE_TYPE_PATH);
    EXPECT_EQ(read.GetPath(), added.GetPath());
    EXPECT_EQ(read.GetEncodedPath(), added.GetEncodedPath());
    EXPECT_TRUE(read.GetRecursive());
    EXPECT_FALSE(read.GetOwnershipCheck());
    ASSERT_EQ(read.GetCommandLineCount(), 1);
    EXPECT_EQ(read.GetCommandLine(0), L"app.exe /all");
}

// CommandLinesToo::No still reads the type, path and ownership flag; only the command lines are
// left out, though the document holds one.
TEST(RuleFromDocument, LeavesTheCommandLinesOutWhenAskedTo) {
    CConfigManager document;
    document.Pairs().addPair("Applications", "1");
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"Application1_ruleType", "path"},
                                                          {"Application1_ruleValue", "?oC:\\a.exe"},
                                                          {"Application1_CommandLine1", "a.exe /q"},
                                                          {"Application1_CommandLines", "1"}})
        document.Pairs().addPair(key, value);
    CRule rule;
    ASSERT_TRUE(ReadRuleFromDocument(document, 1, rule, CommandLinesToo::No));
    EXPECT_EQ(rule.GetPath(), L"C:\\a.exe");
    EXPECT_TRUE(rule.GetOwnershipCheck());
    EXPECT_EQ(rule.GetCommandLineCount(), 0);
}
