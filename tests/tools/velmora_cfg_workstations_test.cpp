// velmora-cfg as the gate before deployment, run as built: verify answers as the workstations
// that hold the administrator's public key will, and diff counts another signing key as a
// change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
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
using testing_support::WriteFileBytes;
using tool_testing::AdministratorFingerprint;
using tool_testing::kDefaultKeyFingerprint;
using tool_testing::ToolRun;

namespace {

// The tool names keys in its messages by the kind of key and its fingerprint; these strings are
// the same wording and are used in its messages.
const std::string kAdministratorsKey =
    "the administrator's key (fingerprint " + AdministratorFingerprint() + ")";
const std::string kDefaultKey =
    std::string("the default key (fingerprint ") + kDefaultKeyFingerprint + ")";

class VelmoraCfgWorkstations : public tool_testing::ToolTest {
protected:
    // The file the console writes without the administrator's private key.
    std::string SignedWithDefaultKey(const std::string& name) {
        // The key fixture and the scripted messages live until the save has ended, so the document
        // is signed in that key state.
        const std::string path = Path(name);
        const testing_support::KeyStateFixture noKeys;
        CConfigManager document;
        document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        const testing_support::ScriptedMessages messages;
        EXPECT_TRUE(document.SaveToFile(path).ok());
        return path;
    }
};

}  // namespace

// The order matters: "sign" rewrites the file, so each check on the file as the default key signed
// it comes first. RunVerifying gives the administrator's public key and refuses the file,
// "--allow-default-key" accepts it with a warning, and Run without that key accepts it. After
// signing with the administrator's key, verify passes and the bytes differ from before.
TEST_F(VelmoraCfgWorkstations, VerifyRefusesADefaultKeyFileWhileTheAdministratorsKeyIsInUse) {
    const std::string cfg = SignedWithDefaultKey("site.cfg");
    const std::string before = ReadFileBytes(cfg);

    const ToolRun refused = RunVerifying({"verify", cfg});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, cfg + ": signed with " + kDefaultKey + ", not with " +
                               kAdministratorsKey +
                               ": workstations that hold the administrator's public key refuse "
                               "it (sign it again with the administrator's key, or give "
                               "--allow-default-key to accept it)\n");

    // As before, knowingly: verified with the default key, and the warning.
    const ToolRun allowed = RunVerifying({"verify", cfg, "--allow-default-key"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(allowed.out, cfg + ": verified with " + kDefaultKey + "\n");
    EXPECT_THAT(allowed.err, HasSubstr("signed with the default key, not with your private key"));

    // Without an administrator's public key the default key is the key in use.
    const ToolRun alone = Run({"verify", cfg});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.out, cfg + ": verified with " + kDefaultKey + "\n");

    // Signed again with the administrator's key, it passes.
    ASSERT_EQ(RunSigned({"sign", cfg}).exitCode, 0);
    const ToolRun moved = RunVerifying({"verify", cfg});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_EQ(moved.out, cfg + ": verified with " + kAdministratorsKey + "\n");
    EXPECT_NE(ReadFileBytes(cfg), before);
}

// Even a refused file's report names the key that signed it and that key's fingerprint. Once the
// default key is allowed, "problem" is null.
TEST_F(VelmoraCfgWorkstations, VerifyJsonNamesTheKeyThatSignedARefusedFile) {
    const std::string cfg = SignedWithDefaultKey("site.cfg");
    const ToolRun refused = RunVerifying({"verify", cfg, "--json"});
    EXPECT_EQ(refused.exitCode, 1);
    const JsonValue report = ParseJson(refused.out);
    EXPECT_EQ(report["file"].String(), cfg);
    EXPECT_FALSE(report["verified"].Bool());
    EXPECT_EQ(report["key"].String(), "default");
    EXPECT_EQ(report["fingerprint"].String(), kDefaultKeyFingerprint);
    EXPECT_THAT(report["problem"].String(),
                HasSubstr("workstations that hold the administrator's public key refuse it"));

    const JsonValue allowed =
        ParseJson(RunVerifying({"verify", cfg, "--json", "--allow-default-key"}).out);
    EXPECT_TRUE(allowed["verified"].Bool());
    EXPECT_EQ(allowed["key"].String(), "default");
    EXPECT_TRUE(allowed["problem"].IsNull());
}

// A file changed after it was signed is told from one signed with another key.
TEST_F(VelmoraCfgWorkstations, VerifySaysAFileWasChangedAfterItWasSigned) {
    // "Applications=3" is 14 characters, so the count becomes 2 with the file's length unchanged.
    // The test relies on the file holding that text; if find found nothing, replace would throw
    // std::out_of_range.
    const std::string cfg = MadeByAdds("site.cfg");
    std::string changed = ReadFileBytes(cfg);
    changed.replace(changed.find("Applications=3"), 14, "Applications=2");
    WriteFileBytes(cfg, changed);
    const ToolRun run = RunVerifying({"verify", cfg});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, cfg +
                           ": signature does not verify: the file was changed after it was "
                           "signed with " +
                           kAdministratorsKey + "\n");

    const std::string other = SignedWithDefaultKey("other.cfg");
    std::string otherChanged = ReadFileBytes(other);
    // The character after the first "-=" is changed: a '0' becomes '1' and anything else becomes
    // '0'. Neither key then verifies, and the tool says so instead of calling it a change after
    // signing.
    const size_t digit = otherChanged.find("-=") + 2;
    otherChanged[digit] = otherChanged[digit] == '0' ? '1' : '0';
    WriteFileBytes(other, otherChanged);
    EXPECT_EQ(RunVerifying({"verify", other}).err,
              other + ": signature does not verify with " + kAdministratorsKey +
                  " nor with the default key: another key signed it, or its signature line was "
                  "changed\n");
}

// The same policy signed with another key is another file to the workstations.
TEST_F(VelmoraCfgWorkstations, DiffCountsAnotherSigningKeyAsADifference) {
    // The copy is signed again with the administrator's key, so the two files hold the same policy
    // and differ only in their signer.
    const std::string byDefault = SignedWithDefaultKey("default.cfg");
    const std::string byAdministrator = Path("administrator.cfg");
    std::filesystem::copy_file(byDefault, byAdministrator);
    ASSERT_EQ(RunSigned({"sign", byAdministrator}).exitCode, 0);

    // A file against itself is "no difference", exit code 0. Against the other file, the text
    // output has only the signer line.
    EXPECT_EQ(RunVerifying({"diff", byAdministrator, byAdministrator}).exitCode, 0);
    const ToolRun text = RunVerifying({"diff", byAdministrator, byDefault});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_EQ(text.out, "--- " + byAdministrator + "\n+++ " + byDefault +
                            "\nsigned with: " + kAdministratorsKey + " -> " + kDefaultKey + "\n");

    const ToolRun json = RunVerifying({"diff", byAdministrator, byDefault, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const JsonValue diff = ParseJson(json.out);
    EXPECT_FALSE(diff["same"].Bool());
    EXPECT_EQ(diff["signer"]["old"]["key"].String(), "administrator");
    EXPECT_EQ(diff["signer"]["old"]["fingerprint"].String(), AdministratorFingerprint());
    EXPECT_EQ(diff["signer"]["new"]["key"].String(), "default");
    EXPECT_EQ(diff["signer"]["new"]["fingerprint"].String(), kDefaultKeyFingerprint);
    // Two files with the same signer give a null "signer" in the JSON.
    EXPECT_TRUE(
        ParseJson(RunVerifying({"diff", byDefault, byDefault, "--json"}).out)["signer"].IsNull());
}
