// velmora-cfg keygen and fingerprint, run as built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "config/config_manager.h"
#include "keys/key_pair_check.h"
#include "keys/signature.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::RunTool;
using tool_testing::Sha256Hex;

namespace {

// The console's key pair check on the two files, as key discovery runs it.
bool ConsoleAcceptsPair(const std::filesystem::path& privateKey,
                        const std::filesystem::path& publicKey) {
    const std::string privateBytes = ReadFileBytes(privateKey);
    const std::string publicBytes = ReadFileBytes(publicKey);
    if (privateBytes.size() >= PRIVATE_KEY_CAPACITY || publicBytes.size() >= PUBLIC_KEY_CAPACITY)
        return false;
    return KeysPair(privateBytes, publicBytes);
}

TEST(VelmoraCfgKeygen, WritesAPairTheConsoleAcceptsAndSignsWith) {
    const TempDir dir;
    const auto run = RunTool({"keygen", dir.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto privateKey = dir / "vm-private.key";
    const auto publicKey = dir / "vm-public.key";
    EXPECT_TRUE(testing_support::OnlyOwnerMayAccess(privateKey));
    EXPECT_TRUE(testing_support::OwnerMayReadAndWrite(publicKey));
    EXPECT_EQ(std::filesystem::file_size(publicKey), 268u) << "2048 bits with e = 17";
    EXPECT_TRUE(ConsoleAcceptsPair(privateKey, publicKey));
    EXPECT_THAT(run.out, HasSubstr("fingerprint " + Sha256Hex(ReadFileBytes(publicKey))));

    // A file signed with the new pair opens in the console that holds its public key.
    const std::string cfg = (dir / "site.cfg").string();
    const auto made = RunTool(
        {"new", cfg, "--private-key", privateKey.string(), "--public-key", publicKey.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    CConfigManager document;
    document.SetFileName(cfg);
    const std::string publicBytes = ReadFileBytes(publicKey);
    document.SetAdministratorPublicKey({publicBytes.begin(), publicBytes.end()});
    EXPECT_TRUE(document.LoadFromFile());
    EXPECT_FALSE(document.IsSignedWithDefaultKey());
}

TEST(VelmoraCfgKeygen, NeverReplacesAKeyFileWithoutForce) {
    const TempDir dir;
    const auto privateKey = dir / "vm-private.key";
    const auto publicKey = dir / "vm-public.key";

    // Only the public key file stands in the way: no half pair may be left behind.
    WriteFileBytes(publicKey, "an old public key");
    auto run = RunTool({"keygen", dir.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(publicKey.string() + ": exists already"));
    EXPECT_FALSE(std::filesystem::exists(privateKey));
    EXPECT_EQ(ReadFileBytes(publicKey), "an old public key");

    // A private key readable by others is replaced by one readable by its owner only.
    WriteFileBytes(privateKey, "an old private key");
    testing_support::LetOthersRead(privateKey);
    run = RunTool({"keygen", dir.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFileBytes(privateKey), "an old private key");

    run = RunTool({"keygen", dir.Path().string(), "--force"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(testing_support::OnlyOwnerMayAccess(privateKey));
    EXPECT_TRUE(ConsoleAcceptsPair(privateKey, publicKey));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file is left";
}

TEST(VelmoraCfgKeygen, ForceReplacesBothKeyFilesOrNeither) {
    // A folder where the public key file should be: no rename can replace it, not even root's.
    for (const bool oldPrivateKey : {true, false}) {
        SCOPED_TRACE(oldPrivateKey ? "an old private key" : "no old private key");
        const TempDir dir;
        const auto privateKey = dir / "vm-private.key";
        const auto publicKey = dir / "vm-public.key";
        if (oldPrivateKey) WriteFileBytes(privateKey, "the old private key");
        std::filesystem::create_directory(publicKey);
        WriteFileBytes(publicKey / "in the way", "");

        const auto run = RunTool({"keygen", dir.Path().string(), "--force"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(publicKey.string() + ": cannot replace the key file"));
        if (oldPrivateKey)
            EXPECT_EQ(ReadFileBytes(privateKey), "the old private key");
        else
            EXPECT_FALSE(std::filesystem::exists(privateKey));
        EXPECT_TRUE(std::filesystem::is_directory(publicKey));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
                  oldPrivateKey ? 2 : 1)
            << "no temporary file is left";
    }
}

TEST(VelmoraCfgFingerprint, NamesBothHalvesOfAPairAlike) {
    const std::string expected = tool_testing::AdministratorFingerprint();
    for (const std::string& keyFile : {tool_testing::AdministratorPublicKeyPath(),
                                       tool_testing::AdministratorPrivateKeyPath()}) {
        const auto run = RunTool({"fingerprint", keyFile});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected + "\n") << keyFile;
    }
}

TEST(VelmoraCfgFingerprint, RefusesWhatIsNoKey) {
    const TempDir dir;
    WriteFileBytes(dir / "empty.key", "");
    WriteFileBytes(dir / "text.key", "-----BEGIN RSA PRIVATE KEY-----\n");
    WriteFileBytes(dir / "large.key", std::string(2048, 'k'));
    const struct {
        const char* file;
        std::string reason;
    } cases[] = {
        {"empty.key", "the key file is empty"},
        {"text.key", "not a key"},
        {"large.key", "too large"},
        {"missing.key", testing_support::MissingFileReason()},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        const auto run = RunTool({"fingerprint", path});
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_THAT(run.err, HasSubstr(path + ": ")) << c.file;
        EXPECT_THAT(run.err, HasSubstr(c.reason)) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
    }
}

}  // namespace
