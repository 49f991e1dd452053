#include "config/document_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_manager.h"

namespace {

const std::string kHash = "0xa9993e364706816aba3e25717850c26c9cd0d89d";

void Fill(CConfigManager& document, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        document.Pairs().addPair(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
}

// The deployed policy, and the same after an edit of each kind: a header value changed, one
// added and one removed; a hash rule renamed (its digits now in capitals); an application
// edited in the console (delete and append: it moves to the end, with another command line);
// one removed, one added, and one that only took another number.
const std::vector<std::string> kDeployed = {"ProductName=Velmora Professional",
                                            "GeneratedBy=host\\admin",
                                            "Legacy=1",
                                            "Applications=4",
                                            "Application1_name=D:\\a.exe",
                                            "Application1_ruleType=hash",
                                            "Application1_ruleValue=" + kHash,
                                            "Application1_ruleSource=D:\\a.exe",
                                            "Application2_name=%ProgramFiles%\\T\\t.exe",
                                            "Application2_ruleType=path",
                                            "Application2_ruleValue=?o*p\\T\\t.exe",
                                            "Application2_CommandLine1=t -a",
                                            "Application2_CommandLines=1",
                                            "Application3_name=%SystemRoot%\\gone.exe",
                                            "Application3_ruleType=path",
                                            "Application3_ruleValue=*r\\gone.exe",
                                            "Application4_name=%SystemRoot%\\same.exe",
                                            "Application4_ruleType=path",
                                            "Application4_ruleValue=*r\\same.exe"};
const std::vector<std::string> kEdited = {
    "ProductName=Velmora Professional",
    "GeneratedBy=host\\other",
    "Comment=reviewed",
    "Applications=4",
    "Application1_name=D:\\b.exe",
    "Application1_ruleType=HASH",
    "Application1_ruleValue=0xA9993E364706816ABA3E25717850C26C9CD0D89D",
    "Application2_name=%SystemRoot%\\same.exe",
    "Application2_ruleType=path",
    "Application2_ruleValue=*r\\same.exe",
    "Application3_name=%SystemRoot%\\new.exe",
    "Application3_ruleType=path",
    "Application3_ruleValue=*r\\new.exe",
    "Application4_name=%ProgramFiles%\\T\\t.exe",
    "Application4_ruleType=path",
    "Application4_ruleValue=?o*p\\T\\t.exe",
    "Application4_CommandLine1=t -b",
    "Application4_CommandLines=1"};

TEST(DocumentDiff, ListsEveryKindOfChangeAndMatchesApplicationsByRule) {
    CConfigManager before, after;
    Fill(before, kDeployed);
    Fill(after, kEdited);
    const DocumentDiff diff = DiffDocuments(before, after);
    EXPECT_FALSE(diff.Same());

    ASSERT_EQ(diff.added.size(), 1u);
    EXPECT_EQ(diff.added[0].number, 3);
    EXPECT_EQ(diff.added[0].value, "*r\\new.exe");
    ASSERT_EQ(diff.removed.size(), 1u);
    EXPECT_EQ(diff.removed[0].number, 3);
    EXPECT_EQ(diff.removed[0].name, "%SystemRoot%\\gone.exe");

    ASSERT_EQ(diff.changed.size(), 2u);
    const ChangedApplication& renamed = diff.changed[0];
    EXPECT_EQ(renamed.before.name, "D:\\a.exe");
    EXPECT_EQ(renamed.after.name, "D:\\b.exe");
    EXPECT_EQ(renamed.after.type, "hash");
    EXPECT_TRUE(renamed.nameChanged);
    EXPECT_FALSE(renamed.commandLinesChanged);
    const ChangedApplication& moved = diff.changed[1];
    EXPECT_EQ(moved.before.number, 2);
    EXPECT_EQ(moved.after.number, 4);
    EXPECT_FALSE(moved.nameChanged);
    EXPECT_TRUE(moved.commandLinesChanged);
    EXPECT_EQ(moved.before.commandLines, std::vector<std::string>{"t -a"});
    EXPECT_EQ(moved.after.commandLines, std::vector<std::string>{"t -b"});

    ASSERT_EQ(diff.header.size(), 3u);
    EXPECT_EQ(diff.header[0].key, "GeneratedBy");
    EXPECT_EQ(diff.header[0].before, "host\\admin");
    EXPECT_EQ(diff.header[0].after, "host\\other");
    EXPECT_EQ(diff.header[1].key, "Legacy");
    EXPECT_FALSE(diff.header[1].after.has_value());
    EXPECT_EQ(diff.header[2].key, "Comment");
    EXPECT_FALSE(diff.header[2].before.has_value());
}

TEST(DocumentDiff, ADocumentIsTheSameAsItself) {
    CConfigManager before, after;
    Fill(before, kDeployed);
    Fill(after, kDeployed);
    EXPECT_TRUE(DiffDocuments(before, after).Same());
}

// A rule that stands twice: the first goes with the first, the second with the second, so
// removing the later copy shows as one removal, not as a change of both.
TEST(DocumentDiff, RepeatedRulesPairInOrder) {
    const std::vector<std::string> one = {"Application1_name=a", "Application1_ruleType=path",
                                          "Application1_ruleValue=*r\\a.exe"};
    CConfigManager before, after;
    Fill(before, {"Applications=2", one[0], one[1], one[2], "Application2_name=b",
                  "Application2_ruleType=path", "Application2_ruleValue=*r\\a.exe"});
    Fill(after, {"Applications=1", one[0], one[1], one[2]});
    const DocumentDiff diff = DiffDocuments(before, after);
    ASSERT_EQ(diff.removed.size(), 1u);
    EXPECT_EQ(diff.removed[0].name, "b");
    EXPECT_TRUE(diff.added.empty());
    EXPECT_TRUE(diff.changed.empty());
}

// Workstations refuse a file signed with a key they do not hold: the same policy under another
// key is a different file to them.
TEST(DocumentDiff, AnotherSigningKeyIsADifference) {
    CConfigManager before, after;
    Fill(before, kDeployed);
    Fill(after, kDeployed);
    const DocumentSigner administrator{false, "c2f198b9"};
    const DocumentSigner other{false, "0a0b0c0d"};
    const DocumentSigner defaultKey{true, "b2985530"};

    EXPECT_TRUE(DiffDocuments(before, administrator, after, administrator).Same());
    for (const DocumentSigner& signer : {defaultKey, other}) {
        const DocumentDiff diff = DiffDocuments(before, administrator, after, signer);
        EXPECT_FALSE(diff.Same()) << signer.fingerprint;
        ASSERT_TRUE(diff.signer.has_value());
        EXPECT_EQ(diff.signer->before, administrator);
        EXPECT_EQ(diff.signer->after, signer);
        EXPECT_TRUE(diff.added.empty() && diff.removed.empty() && diff.changed.empty() &&
                    diff.header.empty());
    }
    EXPECT_EQ(DescribeSigner(defaultKey), "the default key (fingerprint b2985530)");
    EXPECT_EQ(DescribeSigner(administrator), "the administrator's key (fingerprint c2f198b9)");
}

// Import skips an entry whose rule is there: the applications by the identity diff matches them
// by, the first of a repeated rule.
TEST(DocumentDiff, ApplicationsByRuleGivesTheFirstApplicationOfEachRule) {
    CConfigManager document;
    Fill(document, kDeployed);
    Fill(document, {"Applications=5", "Application5_name=again", "Application5_ruleType=hash",
                    "Application5_ruleValue=0xA9993E364706816ABA3E25717850C26C9CD0D89D"});
    std::vector<int32_t> numbers;
    for (const auto& [rule, application] : ApplicationsByRule(document)) {
        numbers.push_back(application.number);
        if (application.number == 2) {
            EXPECT_EQ(application.commandLines, std::vector<std::string>{"t -a"});
        }
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4})) << "the repeated hash is application 1";
}

}  // namespace
