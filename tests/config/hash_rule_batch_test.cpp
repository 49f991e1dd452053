// Adding a hash rule for each of many hashed files: each new hash appended under its file's full
// path, a hash the document holds (in any case) or the batch met before skipped with the
// application that holds it, and files that could not be hashed or added named, not added.
#include "config/hash_rule_batch.h"

#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "tests/support/test_support.h"

namespace {
FileHashResult Hashed(const std::wstring& path, uint8_t fill) {
    FileHashResult file;
    file.path = path;
    file.status = FileHashResult::Hashed;
    file.digest.fill(fill);
    return file;
}

FileHashResult NotHashed(const std::wstring& path, FileHashResult::Status status,
                         std::string reason = {}) {
    FileHashResult file;
    file.path = path;
    file.status = status;
    file.reason = std::move(reason);
    return file;
}

std::string HashText(uint8_t fill) {
    static const char* const kHex = "0123456789abcdef";
    std::string text = "0x";
    for (int i = 0; i < 20; ++i) text += {kHex[fill >> 4], kHex[fill & 15]};
    return text;
}

// A document of two applications: a hash rule stored in capitals, as other tools may write it,
// and a path rule whose value is text that looks like a hash.
void StartDocument(CConfigManager& doc) {
    doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    PairList& pairs = doc.Pairs();
    std::string upper = HashText(0xab);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper[1] = 'x';
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"Application1_name", "/old/tool.exe"},
          {"Application1_ruleType", "HASH"},
          {"Application1_ruleValue", upper},
          {"Application1_ruleSource", "/old/tool.exe"},
          {"Application2_name", "C:\\x.exe"},
          {"Application2_ruleType", "path"},
          {"Application2_ruleValue", HashText(0xcd)}})
        pairs.addPair(key, value);
    doc.SetApplicationCount(2);
}
}  // namespace

TEST(HashRuleBatchTest, AddsNewHashesAndSkipsKnownOnes) {
    CConfigManager doc;
    StartDocument(doc);
    const std::vector<FileHashResult> files = {
        Hashed(L"/v/one.exe", 0x01),
        Hashed(L"/v/known.exe", 0xab),  // application 1, stored in capitals
        NotHashed(L"/v/locked.exe", FileHashResult::Failed, "Permission denied"),
        Hashed(L"/v/path-look-alike.exe", 0xcd),  // a path rule's text is no hash
        Hashed(L"/v/copy-of-one.exe", 0x01),
        Hashed(L"/v/bad\rname.exe", 0x02),  // a CR ends a value: no file line holds it
        NotHashed(L"/v/late.exe", FileHashResult::Cancelled),
    };
    const HashRuleBatch batch = AddHashRules(doc, files);

    using R = HashRuleAddition;
    const struct {
        R::Result result;
        int32_t application;
    } expected[] = {{R::Added, 3},   {R::Skipped, 1}, {R::Unreadable, 0}, {R::Added, 4},
                    {R::Skipped, 3}, {R::Refused, 0}, {R::Cancelled, 0}};
    ASSERT_EQ(batch.files.size(), std::size(expected));
    for (size_t i = 0; i < batch.files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batch.files[i].path, files[i].path);
        EXPECT_EQ(batch.files[i].result, expected[i].result);
        EXPECT_EQ(batch.files[i].application, expected[i].application);
    }
    EXPECT_EQ(batch.files[2].problem, "Permission denied");
    EXPECT_NE(batch.files[5].refusal.find(L"line break"), std::wstring::npos);
    EXPECT_EQ(batch.added, 2u);
    EXPECT_EQ(batch.skipped, 2u);
    EXPECT_EQ(batch.failed, 2u);

    EXPECT_EQ(doc.GetApplicationCount(), 4);
    const std::vector<std::string> lines = testing_support::PairLines(doc.Pairs());
    const std::vector<std::string> added(lines.end() - 8, lines.end());
    EXPECT_EQ(added, (std::vector<std::string>{
                         "Application3_name=/v/one.exe",
                         "Application3_ruleType=hash",
                         "Application3_ruleValue=" + HashText(0x01),
                         "Application3_ruleSource=/v/one.exe",
                         "Application4_name=/v/path-look-alike.exe",
                         "Application4_ruleType=hash",
                         "Application4_ruleValue=" + HashText(0xcd),
                         "Application4_ruleSource=/v/path-look-alike.exe",
                     }));
}

TEST(HashRuleBatchTest, FindsHashRulesBySource) {
    CConfigManager doc;
    StartDocument(doc);
    AddHashRules(doc, {Hashed(L"/v/one.exe", 0x01), Hashed(L"/old/tool.exe", 0x02)});
    const std::map<std::wstring, int32_t> expected = {{L"/old/tool.exe", 1}, {L"/v/one.exe", 3}};
    EXPECT_EQ(HashRulesBySource(doc), expected);
}
