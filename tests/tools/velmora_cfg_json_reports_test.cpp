// velmora-cfg show --json and verify --json, run as built: the reports read back as what the
// file holds and name the key that verified it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/config_manager.h"
#include "tests/support/json_reader.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"
#include "tests/tools/tool_test.h"

using testing::HasSubstr;
using testing_support::JsonValue;
using testing_support::ParseJson;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorFingerprint;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class VelmoraCfgJsonReports : public tool_testing::ToolTest {};

TEST_F(VelmoraCfgJsonReports, ShowJsonHoldsTheHeaderTheRulesAndTheKey) {
    const std::string cfg = MadeByAdds("site.cfg");
    const ToolRun run = RunVerifying({"show", cfg, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue shown = ParseJson(run.out);
    EXPECT_EQ(shown["file"].String(), cfg);
    EXPECT_EQ(shown["key"].String(), "administrator");
    EXPECT_EQ(shown["fingerprint"].String(), AdministratorFingerprint());
    EXPECT_EQ(shown["header"]["ProductName"].String(), "Velmora Professional");
    EXPECT_EQ(shown["header"]["Applications"].String(), "3");

    const auto& applications = shown["applications"].Array();
    ASSERT_EQ(applications.size(), 3u);
    const JsonValue& path = applications[0];
    EXPECT_EQ(path["application"].Number(), 1);
    EXPECT_EQ(path["type"].String(), "path");
    EXPECT_EQ(path["path"].String(), "%ProgramFiles%\\Vendor\\*");
    EXPECT_EQ(path["value"].String(), "?r?o*p\\Vendor\\*");
    EXPECT_TRUE(path["ownership_check"].Bool());
    EXPECT_TRUE(path["recursive"].Bool());
    EXPECT_TRUE(path["hash"].IsNull());
    ASSERT_EQ(path["command_lines"].Array().size(), 2u);
    EXPECT_EQ(path["command_lines"].Array()[0].String(), "A \"quoted\" /y");
    const JsonValue& hash = applications[1];
    EXPECT_EQ(hash["type"].String(), "hash");
    EXPECT_EQ(hash["hash"].String(), "0xa9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hash["source"].String(), (dir / "tool.exe").string());
    EXPECT_TRUE(hash["path"].IsNull());
    EXPECT_FALSE(hash["recursive"].Bool());
    EXPECT_TRUE(hash["command_lines"].Array().empty());
}

TEST_F(VelmoraCfgJsonReports, ShowJsonGivesWhatAHandEditedFileHoldsAsStored) {
    {
        const testing_support::KeyStateFixture noKeys;  // signed with the default key
        CConfigManager document;
        document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        for (const auto& [key, value] : Pairs{{"Applications", "2"},
                                              {"Application1_ruleType", "exe"},
                                              {"Application1_ruleValue", "x\ty"},
                                              {"Application2_name", "only a name"}})
            document.Pairs().addPair(key, value);
        const testing_support::ScriptedMessages messages;
        ASSERT_TRUE(document.SaveToFile(Path("hand.cfg")).ok());
    }
    const ToolRun run = RunVerifying({"show", Path("hand.cfg"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue shown = ParseJson(run.out);
    EXPECT_EQ(shown["key"].String(), "default");
    EXPECT_EQ(shown["fingerprint"].String(), tool_testing::kDefaultKeyFingerprint);
    const auto& applications = shown["applications"].Array();
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_TRUE(applications[0]["name"].IsNull());
    EXPECT_EQ(applications[0]["type"].String(), "exe");
    EXPECT_EQ(applications[0]["value"].String(), "x\ty");
    EXPECT_TRUE(applications[0]["path"].IsNull());
    EXPECT_TRUE(applications[0]["hash"].IsNull());
    EXPECT_EQ(applications[1]["name"].String(), "only a name");
    EXPECT_TRUE(applications[1]["type"].IsNull());
}

TEST_F(VelmoraCfgJsonReports, VerifyJsonSaysWhichKeyOrWhyNotAndKeepsTheExitCode) {
    const std::string cfg = MadeByAdds("site.cfg");
    const ToolRun verified = RunVerifying({"verify", cfg, "--json"});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    const JsonValue good = ParseJson(verified.out);
    EXPECT_EQ(good["file"].String(), cfg);
    EXPECT_TRUE(good["verified"].Bool());
    EXPECT_EQ(good["key"].String(), "administrator");
    EXPECT_EQ(good["fingerprint"].String(), AdministratorFingerprint());
    EXPECT_TRUE(good["problem"].IsNull());

    std::string tampered = ReadFileBytes(cfg);
    tampered.replace(tampered.find("Applications=3"), 14, "Applications=2");
    WriteFileBytes(cfg, tampered);
    const ToolRun refused = RunVerifying({"verify", cfg, "--json"});
    EXPECT_EQ(refused.exitCode, 1);
    const JsonValue bad = ParseJson(refused.out);
    EXPECT_FALSE(bad["verified"].Bool());
    EXPECT_TRUE(bad["key"].IsNull());
    EXPECT_TRUE(bad["fingerprint"].IsNull());
    EXPECT_THAT(bad["problem"].String(), HasSubstr("signature does not verify"));
    EXPECT_THAT(refused.err, HasSubstr(cfg + ": signature does not verify"));
}

}  // namespace
