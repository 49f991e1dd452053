#include "keys/administrator_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "keys/key_discovery.h"
#include "keys/signature.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/test_support.h"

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

// A public key file that is there but cannot be read (a directory in its place, which stops
// root too) is passed over like a missing one, but named, with the reason, and never taken for
// a key that was not found.
TEST(AdministratorPublicKey, NamesAKeyFileThatCannotBeRead) {
    testing_support::TempDir folder;
    const std::string program = folder.Path().string() + "/program/";
    const std::string system = folder.Path().string() + "/etc/";
    std::filesystem::create_directories(program + "vm-public.key");
    std::filesystem::create_directories(system);
    KeyRecord record;
    EXPECT_FALSE(LoadAdministratorPublicKey(record, program, system));
    ASSERT_EQ(record.unreadablePublicKeys.size(), 1u);
    EXPECT_EQ(record.unreadablePublicKeys[0].path, program + "vm-public.key");
    EXPECT_EQ(record.unreadablePublicKeys[0].reason, "cannot be read: it is a directory");

    const std::string systemKey = key_fixtures::Read("rsa2048-public.der");
    testing_support::WriteFileBytes(system + "vm-public.key", systemKey);
    EXPECT_TRUE(LoadAdministratorPublicKey(record, program, system));
    EXPECT_EQ(key_fixtures::AsText(record.publicKey.data(), record.publicKey.size()), systemKey);
    EXPECT_EQ(record.unreadablePublicKeys.size(), 1u) << "named again on each search, once";
}
