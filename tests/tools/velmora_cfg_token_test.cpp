// velmora-cfg with the private key on a hardware token (a SoftHSM2 token of the test's own).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/softhsm_token.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::SoftHsmToken;
using testing_support::WriteFileBytes;
using tool_testing::RunTool;
using tool_testing::Sha256Hex;
using tool_testing::With;

namespace {
class VelmoraCfgToken : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = SoftHsmToken::Missing(); !missing.empty())
            GTEST_SKIP() << "no SoftHSM2 token can be made here: " << missing;
        ASSERT_EQ(token.Problem(), "");
        WriteFileBytes(PinFile(), std::string(SoftHsmToken::kPin) + "\n");
        WriteFileBytes(Dir() / "wrong.pin", "0000\n");
    }
    const std::filesystem::path& Dir() const { return token.Dir().Path(); }
    std::string PinFile() const { return (Dir() / "token.pin").string(); }
    std::vector<std::string> TokenOptions(const std::string& pinFile = "") const {
        return {"--pkcs11-module", SoftHsmToken::kModule, "--token",
                token.Label(),     "--pin-file",          pinFile.empty() ? PinFile() : pinFile};
    }
    std::vector<std::string> AdministratorOnToken() {
        EXPECT_EQ(token.Import(ReadFileBytes(tool_testing::AdministratorPrivateKeyPath())), "");
        return With(TokenOptions(), {"--public-key", tool_testing::AdministratorPublicKeyPath()});
    }

    SoftHsmToken token;
};
}  // namespace

TEST_F(VelmoraCfgToken, KeygenOnTheTokenThenNewThenVerify) {
    const std::string directory = Dir().string();
    const auto keygen = RunTool(With({"keygen", directory}, TokenOptions()));
    ASSERT_EQ(keygen.exitCode, 0) << keygen.err;
    const std::string publicKeyPath = (Dir() / "vm-public.key").string();
    const std::string publicKey = ReadFileBytes(publicKeyPath);
    EXPECT_EQ(publicKey.size(), 270u) << "2048 bits with e = 65537";
    EXPECT_FALSE(std::filesystem::exists(Dir() / "vm-private.key"));
    EXPECT_THAT(keygen.out, HasSubstr("fingerprint " + Sha256Hex(publicKey)));

    const auto fingerprint = RunTool(
        {"fingerprint", "--pkcs11-module", SoftHsmToken::kModule, "--token", token.Label()});
    ASSERT_EQ(fingerprint.exitCode, 0) << fingerprint.err;
    EXPECT_EQ(fingerprint.out, Sha256Hex(publicKey) + "\n");

    const std::string cfg = (Dir() / "site.cfg").string();
    const auto made = RunTool(With({"new", cfg, "--public-key", publicKeyPath}, TokenOptions()));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr("private key on token \"" + token.Label() + "\""));
    const auto verified = RunTool({"verify", cfg, "--public-key", publicKeyPath});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_THAT(verified.out, HasSubstr(Sha256Hex(publicKey)));
}

TEST_F(VelmoraCfgToken, SignsWithTheAdministratorsKeyOnTheToken) {
    const std::string cfg = (Dir() / "site.cfg").string();
    const auto made = RunTool(With({"new", cfg}, AdministratorOnToken()));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto verified =
        RunTool({"verify", cfg, "--public-key", tool_testing::AdministratorPublicKeyPath()});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_THAT(verified.out, HasSubstr(tool_testing::AdministratorFingerprint()));
}

TEST_F(VelmoraCfgToken, RefusesWithAReasonAndWritesNothing) {
    const std::vector<std::string> keys = AdministratorOnToken();
    const std::string wrongPin = (Dir() / "wrong.pin").string();
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string says;
    } cases[] = {
        {"wrong PIN",
         With(TokenOptions(wrongPin), {"--public-key", tool_testing::AdministratorPublicKeyPath()}),
         // Not tried again (SoftHSM2 never locks: a retry would never end), and the state named.
         "wrong PIN for the token \"" + token.Label() +
             "\": few tries left before the token locks"},
        {"no such module",
         {"--pkcs11-module", "/no/such/module.so", "--public-key",
          tool_testing::AdministratorPublicKeyPath()},
         "/no/such/module.so: not a PKCS #11 module that loads"},
        {"no such token",
         {"--pkcs11-module", SoftHsmToken::kModule, "--token", "Nowhere", "--public-key",
          tool_testing::AdministratorPublicKeyPath()},
         "no token labelled \"Nowhere\""},
        {"a file key as well",
         With(keys, {"--private-key", tool_testing::AdministratorPrivateKeyPath()}),
         "give either --private-key or a token, not both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cfg = (Dir() / "refused.cfg").string();
        const auto run = RunTool(With({"new", cfg}, c.options));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_FALSE(std::filesystem::exists(cfg));
    }
}
