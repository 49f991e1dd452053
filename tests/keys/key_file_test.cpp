#include <gtest/gtest.h>

#include <array>
#include <string>

#include "keys/key_state.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class KeyFileTest : public testing::Test {
protected:
    std::string Directory() const { return folder.Path().string() + "/"; }
    std::string PrivatePath() const { return Directory() + "vm-private.key"; }

    uint32_t LoadPrivate(std::string directory = "") {
        if (directory.empty()) directory = Directory();
        length = 99;
        return LoadKeyFromLocation(buffer.data(), static_cast<uint32_t>(buffer.size()), length,
                                   directory, KeyKind::Private);
    }

    testing_support::TempDir folder;
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> buffer{};
    uint32_t length = 0;
};

}  // namespace

TEST_F(KeyFileTest, ReadsAFileOnlyWhenItIsSmallerThanTheBuffer) {
    for (size_t size : {size_t{0}, size_t{1190}, size_t{2047}}) {
        testing_support::WriteFileBytes(PrivatePath(), std::string(size, 'k'));
        testing_support::TraceRecorder trace;
        EXPECT_EQ(LoadPrivate(), 0u) << size;
        EXPECT_EQ(length, size);
        EXPECT_EQ(trace.Text(), "\n  Loaded key \"" + PrivatePath() + "\" (" +
                                    std::to_string(size) + " bytes)\n");
    }
    for (size_t size : {size_t{2048}, size_t{5000}}) {
        testing_support::WriteFileBytes(PrivatePath(), std::string(size, 'k'));
        testing_support::TraceRecorder trace;
        EXPECT_EQ(LoadPrivate(), 122u) << size;
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(trace.Text(), "\n  LoadKeyFromLocation(): ReadFile( \"" + PrivatePath() +
                                    "\" ) failed; gle = 0, n = 2048/2048\n");
        EXPECT_EQ(buffer[0], 0) << "a refused file leaves nothing behind";
    }
}

TEST_F(KeyFileTest, AReal4096BitPrivateKeyDoesNotFitTheBuffer) {
    testing_support::WriteFileBytes(PrivatePath(), key_fixtures::Read("rsa4096-private.der"));
    EXPECT_EQ(LoadPrivate(), 122u);
}

TEST_F(KeyFileTest, ReportsWhyAKeyCouldNotBeOpened) {
    struct Case {
        const char* what;
        std::string directory;
        KeyKind kind;
        uint32_t code;
        std::string trace;
    };
    std::filesystem::create_directory(folder / "empty");
    std::filesystem::create_directories(folder / "folder-as-key/vm-private.key");
    testing_support::WriteFileBytes(folder / "a-file", "x");
    const std::string dir = Directory();
    const std::vector<Case> cases = {
        {"no private key", dir + "empty/", KeyKind::Private, 2, ": Private key not found.\n"},
        {"no public key", dir + "empty/", KeyKind::Public, 2, ": Public key not found.\n"},
        {"no directory", dir + "missing/", KeyKind::Private, 3, ": Directory does not exist.\n"},
        {"a file for a directory", dir + "a-file/", KeyKind::Private, 3,
         ": Directory does not exist.\n"},
        {"a folder for the key", dir + "folder-as-key/", KeyKind::Private, 5,
         "\n  CreateFile( \"" + dir + "folder-as-key/vm-private.key\" ) failed, gle = 5\n"},
    };
    for (const Case& c : cases) {
        testing_support::TraceRecorder trace;
        length = 99;
        EXPECT_EQ(LoadKeyFromLocation(buffer.data(), static_cast<uint32_t>(buffer.size()), length,
                                      c.directory, c.kind),
                  c.code)
            << c.what;
        EXPECT_EQ(length, 0u) << c.what;
        EXPECT_EQ(trace.Text(), c.trace) << c.what;
    }
}

TEST_F(KeyFileTest, LabelsALoadedPublicKeyWithoutALineFeed) {
    testing_support::WriteFileBytes(folder / "vm-public.key",
                                    key_fixtures::Read("rsa2048-public.der"));
    testing_support::TraceRecorder trace;
    std::array<uint8_t, PUBLIC_KEY_CAPACITY> publicBuffer{};
    EXPECT_EQ(LoadKeyFromLocation(publicBuffer.data(), static_cast<uint32_t>(publicBuffer.size()),
                                  length, Directory(), KeyKind::Public),
              0u);
    EXPECT_EQ(length, 268u);
    EXPECT_EQ(trace.Text(), "  Loaded key \"" + Directory() + "vm-public.key\" (268 bytes)\n");
}

TEST(AdministratorPublicKey, IsTakenBesideTheProgramFirstThenFromTheSystemFolder) {
    testing_support::TempDir folder;
    const std::string program = folder.Path().string() + "/program/";
    const std::string system = folder.Path().string() + "/etc/";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(system);
    const std::string programKey = key_fixtures::Read("rsa2048-public.der");
    const std::string systemKey = key_fixtures::Read("rsa3072-public.der");
    const auto Load = [&](std::string& key) {
        KeyRecord record;
        const bool found = LoadAdministratorPublicKey(record, program, system);
        EXPECT_EQ(record.PublicKeyPresent, found);
        key = key_fixtures::AsText(record.publicKey.data(), record.publicKey.size());
        return found;
    };
    std::string key;

    EXPECT_FALSE(Load(key)) << "no key anywhere";
    testing_support::WriteFileBytes(system + "vm-public.key", systemKey);
    EXPECT_TRUE(Load(key));
    EXPECT_EQ(key, systemKey);
    testing_support::WriteFileBytes(program + "vm-public.key", programKey);
    EXPECT_TRUE(Load(key));
    EXPECT_EQ(key, programKey);

    // Neither an empty file nor one that fills the 1024-byte buffer is a key.
    for (size_t size : {size_t{0}, PUBLIC_KEY_CAPACITY}) {
        testing_support::WriteFileBytes(program + "vm-public.key", std::string(size, 'p'));
        EXPECT_TRUE(Load(key));
        EXPECT_EQ(key, systemKey) << size;
    }
    testing_support::WriteFileBytes(program + "vm-public.key", std::string(1023, 'p'));
    EXPECT_TRUE(Load(key));
    EXPECT_EQ(key.size(), 1023u);
}
