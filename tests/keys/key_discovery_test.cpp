/*
 * Tests key discovery by running LoadKeys over the folders a FakeSystem builds. The candidates are
 * the program's directory first, then removable and optical mount points in mount-point order. The
 * search stops at the first private key that pairs with the record's public key, and files holding
 * no usable key are listed in the record. With no pairing key, the default pair is used. Discover
 * learns which directories were searched by swapping in a trace sink and keeping the "Checking for
 * keys in" lines. The last test checks that the key state wipes its private key bytes when it is
 * forgotten or destroyed.
 */
#include "keys/key_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "keys/default_key.h"
#include "keys/key_state.h"
#include "keys/key_status_text.h"
#include "platform/locale_text.h"
#include "tests/keys/fake_system.h"
#include "tests/keys/key_fixtures.h"
#include "tests/keys/unusual_keys.h"
#include "tests/support/key_state_fixture.h"

using key_fixtures::Read;

namespace {

// Each test gets a fresh fake machine and a record that holds the 2048-bit public key, so only the
// 2048-bit private fixture pairs with it.
class KeyDiscoveryTest : public testing::Test {
protected:
    KeyDiscoveryTest() {
        record.PublicKeyPresent = true;
        const std::string key = Read("rsa2048-public.der");
        record.publicKey.assign(key.begin(), key.end());
    }

    // The directory is joined to the file name as it stands, so it must already end with "/", as
    // the FakeSystem accessors' paths do.
    static void PutPrivateKey(const std::string& directory,
                              const std::string& fixture = "rsa2048-private.der") {
        testing_support::WriteFileBytes(directory + "vm-private.key", Read(fixture));
    }

    // Runs key discovery and gives the directories it looked in, in order, from its traces.
    std::vector<std::string> Discover() {
        // rfind(marker, 0) == 0 is a prefix test; the rest of such a line is the directory, with
        // its trailing "/".
        const std::string marker = "Checking for keys in ";
        std::vector<std::string> searched;
        // The lambda captures searched by reference, so the previous sink is put back before
        // searched goes out of scope; otherwise later traces would write into a dead vector.
        platform::TraceSink previous = platform::SetTraceSink([&](const std::string& text) {
            if (text.rfind(marker, 0) == 0) searched.push_back(text.substr(marker.size()));
        });
        LoadKeys(record, system.Roots());
        platform::SetTraceSink(std::move(previous));
        return searched;
    }

    // The length starts at 99, so the check for 0 fails if GetLoadedPrivateKey leaves the length
    // unwritten when no key was taken.
    void ExpectDefaultPair() {
        EXPECT_FALSE(record.PrivateKeyFound);
        EXPECT_EQ(GetKeyLocation(), "");
        const uint8_t* key = nullptr;
        uint32_t length = 99;
        GetLoadedPrivateKey(key, length);
        EXPECT_EQ(length, 0u);
        // With no key found, the status warns about the default pair and the fingerprint names the
        // default key, not the record's public key.
        EXPECT_EQ(KeyStatusText(record.PrivateKeyFound),
                  L" [ WARNING: Private Key not found. Using default key pair ]");
        EXPECT_EQ(SigningKeyFingerprintText(),
                  L" [ fingerprint "
                  L"b2985530b92900fe1fbc5022f9a53d940625c2be4efc15e3dd512802ecdfda71 ]");
    }

    // Checks that the loaded bytes equal the 2048-bit fixture, not only that something was found.
    void ExpectFoundIn(const std::string& directory) {
        EXPECT_TRUE(record.PrivateKeyFound);
        EXPECT_EQ(GetKeyLocation(), directory);
        const uint8_t* key = nullptr;
        uint32_t length = 0;
        GetLoadedPrivateKey(key, length);
        EXPECT_EQ(key_fixtures::AsText(key, length), Read("rsa2048-private.der"));
    }

    FakeSystem system;
    KeyRecord record;
};

}  // namespace

// The mount table lists STICK, then CD ROM, then ALPHA, yet the expected order is ALPHA, CD ROM,
// STICK, which is sorted by mount point. The fixed disks "/" and "/data" and the tmpfs are absent
// from the list.
TEST_F(KeyDiscoveryTest, LooksBesideTheProgramThenOnRemovableAndOpticalMediaInOrder) {
    const std::vector<std::string> expected = {system.ProgramDirectory(), system.Card(),
                                               system.Cd(), system.Stick()};
    EXPECT_EQ(KeyCandidateDirectories(system.Roots()), expected);
    // With no key anywhere, the traced directories match the candidate list one for one.
    EXPECT_EQ(Discover(), expected) << "nothing found: every candidate is searched";
    ExpectDefaultPair();
}

// Keys are placed on both fixed disks and on the tmpfs, and none of them is taken.
TEST_F(KeyDiscoveryTest, NeverSearchesFixedDisks) {
    PutPrivateKey(system.FixedRoot());
    PutPrivateKey(system.FixedData());
    PutPrivateKey(system.Root() + "/run/user/1000/");
    Discover();
    ExpectDefaultPair();
}

// The search stops at the first directory that holds a pairing key, so only the program's
// directory is traced and the card is never looked at.
TEST_F(KeyDiscoveryTest, TheProgramsDirectoryWinsOverMedia) {
    PutPrivateKey(system.ProgramDirectory());
    PutPrivateKey(system.Card());
    EXPECT_EQ(Discover(), std::vector<std::string>{system.ProgramDirectory()});
    ExpectFoundIn(system.ProgramDirectory());
    EXPECT_EQ(KeyStatusText(record.PrivateKeyFound),
              L" [ using private key found on " +
                  platform::LocaleToWide(system.ProgramDirectory()) + L" ]");
    EXPECT_EQ(SigningKeyFingerprintText(),
              L" [ fingerprint c2f198b9ea46214aff81e92a34d6e40b11cb7a6a32e6c411e62d1cf6c0c1a44b ]");
}

// The card is searched and found empty. The CD comes before the stick in mount-point order, so it
// wins and the stick is never traced.
TEST_F(KeyDiscoveryTest, TheFirstMediumInMountPointOrderWins) {
    PutPrivateKey(system.Stick());
    PutPrivateKey(system.Cd());
    EXPECT_EQ(Discover(),
              (std::vector<std::string>{system.ProgramDirectory(), system.Card(), system.Cd()}));
    ExpectFoundIn(system.Cd());
}

// Each earlier candidate fails for its own reason: a 1024-bit key of another pair, an empty file,
// and a 4096-bit key larger than the buffer. The search goes on past all three to the stick.
TEST_F(KeyDiscoveryTest, KeysThatDoNotPairAreSkipped) {
    PutPrivateKey(system.ProgramDirectory(), "rsa1024-private.der");
    testing_support::WriteFileBytes(system.Card() + "vm-private.key", "");
    PutPrivateKey(system.Cd(), "rsa4096-private.der");  // too large to load
    PutPrivateKey(system.Stick());
    Discover();
    ExpectFoundIn(system.Stick());
}

// The built-in default private key pairs with the default public key, not with the record's, so it
// is refused like any key of another pair.
TEST_F(KeyDiscoveryTest, AKeyOfAnotherPairOnTheLastMediumLeavesTheDefaultPair) {
    testing_support::WriteFileBytes(
        system.Stick() + "vm-private.key",
        key_fixtures::AsText(DefaultPrivateKey, DefaultPrivateKeyLength));
    Discover();
    ExpectDefaultPair();
}

// With PublicKeyPresent false, even the matching key in the program's directory is refused.
TEST_F(KeyDiscoveryTest, WithoutAPublicKeyNoPrivateKeyIsAccepted) {
    PutPrivateKey(system.ProgramDirectory());
    PutPrivateKey(system.Stick());
    record.PublicKeyPresent = false;
    Discover();
    ExpectDefaultPair();

    // A "public key" too large for its buffer is no key either.
    record.PublicKeyPresent = true;
    // One byte more than PUBLIC_KEY_CAPACITY makes the public key too large to use, which counts
    // the same as having none.
    record.publicKey.resize(PUBLIC_KEY_CAPACITY + 1);
    Discover();
    ExpectDefaultPair();
}

// Between the two runs, only the key file and the found flag change. The second run must not reuse
// the location or the key bytes from the first.
TEST_F(KeyDiscoveryTest, StartsAfreshEachTime) {
    PutPrivateKey(system.Card());
    Discover();
    ExpectFoundIn(system.Card());
    std::filesystem::remove(system.Card() + "vm-private.key");
    record.PrivateKeyFound = false;
    Discover();
    ExpectDefaultPair();
}

// A missing mount table yields no media, so the program's directory is the only candidate.
TEST_F(KeyDiscoveryTest, WithoutAMountTableOnlyTheProgramsDirectoryIsSearched) {
    KeyDiscoveryRoots roots = system.Roots();
    roots.mountInfo = system.Root() + "/no-such-table";
    EXPECT_EQ(KeyCandidateDirectories(roots), std::vector<std::string>{system.ProgramDirectory()});
}

// The program directory is given without a trailing "/". ExpectFoundIn compares against the
// slashed form, so the separator must be added before the file name and the location.
TEST_F(KeyDiscoveryTest, AddsTheSeparatorToTheProgramsDirectory) {
    KeyDiscoveryRoots roots = system.Roots();
    roots.programDirectory = system.Root() + "/program";
    PutPrivateKey(system.ProgramDirectory());
    LoadKeys(record, roots);
    ExpectFoundIn(system.ProgramDirectory());
}

// Only files that hold no usable key are listed, in search order. The CD's 1024-bit key is whole
// but belongs to another pair, so it is skipped without being named.
TEST_F(KeyDiscoveryTest, NamesTheFilesThatHoldNoUsableKeyAndGoesOn) {
    testing_support::WriteFileBytes(system.ProgramDirectory() + "vm-private.key",
                                    unusual_keys::WithModulusBitFlipped(1));
    PutPrivateKey(system.Card(), "rsa2048-private.pem");
    PutPrivateKey(system.Cd(), "rsa1024-private.der");  // a whole key, of another pair
    PutPrivateKey(system.Stick());
    Discover();
    ExpectFoundIn(system.Stick());
    ASSERT_EQ(record.unusableKeys.size(), 2u);
    EXPECT_EQ(record.unusableKeys[0].path, system.ProgramDirectory() + "vm-private.key");
    EXPECT_EQ(record.unusableKeys[0].reason,
              "a damaged private key: its numbers do not make an RSA key");
    EXPECT_EQ(record.unusableKeys[1].path, system.Card() + "vm-private.key");
    EXPECT_EQ(record.unusableKeys[1].reason,
              "not a private key (a raw DER PKCS #1 RSAPrivateKey is expected)");
    EXPECT_TRUE(record.unusableKeys[0].damaged && record.unusableKeys[1].damaged);
}

// A key file that cannot be read is named with the reason, as a damaged one is; one that fills
// the buffer is too large to be a key. Neither is "not found".
TEST_F(KeyDiscoveryTest, NamesTheKeyFilesThatCannotBeReadAndGoesOn) {
    // A directory named like the key file cannot be read and is not marked damaged. A file of
    // PRIVATE_KEY_CAPACITY bytes is too large, and since it was read whole it is marked damaged.
    std::filesystem::create_directories(system.ProgramDirectory() + "vm-private.key");
    testing_support::WriteFileBytes(system.Card() + "vm-private.key",
                                    std::string(PRIVATE_KEY_CAPACITY, 'k'));
    PutPrivateKey(system.Stick());
    Discover();
    ExpectFoundIn(system.Stick());
    ASSERT_EQ(record.unusableKeys.size(), 2u);
    EXPECT_EQ(record.unusableKeys[0].path, system.ProgramDirectory() + "vm-private.key");
    EXPECT_EQ(record.unusableKeys[0].reason, "cannot be read: it is a directory");
    EXPECT_EQ(record.unusableKeys[1].path, system.Card() + "vm-private.key");
    EXPECT_EQ(record.unusableKeys[1].reason, "too large for a key file (2048 bytes or more)");
    EXPECT_FALSE(record.unusableKeys[0].damaged);
    EXPECT_TRUE(record.unusableKeys[1].damaged) << "read whole, it holds no key";
}

// The header says what became of the key that was there: damaged or unreadable, not "not
// found"; the first such file of the search decides.
TEST_F(KeyDiscoveryTest, TheStatusLineSaysAKeyFileWasDamagedOrUnreadableRatherThanNotFound) {
    // Each step changes the files and runs discovery again, checking the status line each time.
    // First, a damaged stick key gives "damaged". Then an unreadable entry on the card, which is
    // searched before the stick, gives "unreadable", because the first bad file decides. With only
    // another pair's key, the status is "not found". Once a key pairs, the found status wins over
    // earlier damage.
    const std::string damaged = " [ WARNING: Private Key damaged. Using default key pair ]";
    const std::string unreadable = " [ WARNING: Private Key unreadable. Using default key pair ]";
    testing_support::WriteFileBytes(system.Stick() + "vm-private.key",
                                    unusual_keys::WithModulusBitFlipped(1));
    Discover();
    EXPECT_EQ(KeyStatusText(record), platform::LocaleToWide(damaged));

    std::filesystem::create_directories(system.Card() + "vm-private.key");
    Discover();
    EXPECT_EQ(KeyStatusText(record), platform::LocaleToWide(unreadable));

    std::filesystem::remove(system.Card() + "vm-private.key");
    PutPrivateKey(system.Cd(), "rsa1024-private.der");  // whole, of another pair: not ours
    std::filesystem::remove(system.Stick() + "vm-private.key");
    Discover();
    EXPECT_EQ(KeyStatusText(record), KeyStatusText(false));

    PutPrivateKey(system.Stick());
    testing_support::WriteFileBytes(system.ProgramDirectory() + "vm-private.key", "damaged");
    Discover();
    EXPECT_EQ(KeyStatusText(record), KeyStatusText(true)) << "a key was taken after all";
}

TEST_F(KeyDiscoveryTest, ADamagedKeyAloneLeavesTheDefaultPair) {
    // Each flipped modulus bit must lead to the default pair, with exactly one unusable file
    // named, the stick's.
    for (int bit : unusual_keys::kModulusBitFlips) {
        testing_support::WriteFileBytes(system.Stick() + "vm-private.key",
                                        unusual_keys::WithModulusBitFlipped(bit));
        Discover();
        ExpectDefaultPair();
        ASSERT_EQ(record.unusableKeys.size(), 1u) << "bit " << bit;
        EXPECT_EQ(record.unusableKeys[0].path, system.Stick() + "vm-private.key");
    }
}

// The key state holds the one copy of the administrator's private key in the process; forgetting
// it, or the state going, leaves none of its bytes behind.
TEST(KeyStateMemory, ThePrivateKeyIsWipedWhenForgottenAndWhenTheStateGoes) {
    // Checks that every byte in a range is zero, to show the key bytes were wiped.
    const auto allZero = [](const uint8_t* bytes, size_t size) {
        return std::all_of(bytes, bytes + size, [](uint8_t byte) { return byte == 0; });
    };
    // The fixture loads a private key that fills the whole buffer with 0xA5, so any byte left
    // behind after wiping would be nonzero.
    const testing_support::KeyStateFixture keys(std::string(PRIVATE_KEY_CAPACITY, '\xA5'), "");
    const KeyState& state = GetKeyState();
    ASSERT_EQ(state.privateKeyLength, PRIVATE_KEY_CAPACITY);
    ForgetPrivateKey();
    EXPECT_EQ(state.privateKeyLength, 0u);
    EXPECT_TRUE(allZero(state.privateKey.data(), state.privateKey.size()));

    // The state is built by placement new in local storage, so its bytes can still be examined
    // after the destructor runs. The key's offset is taken before destruction.
    alignas(KeyState) unsigned char storage[sizeof(KeyState)];
    KeyState* local = new (storage) KeyState;
    local->privateKey.fill(0xA5);
    const size_t offset =
        static_cast<size_t>(reinterpret_cast<unsigned char*>(local->privateKey.data()) - storage);
    local->~KeyState();
    EXPECT_TRUE(allZero(storage + offset, PRIVATE_KEY_CAPACITY));
}
