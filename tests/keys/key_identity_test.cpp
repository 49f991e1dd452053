// Naming keys by fingerprint and making new pairs, as velmora-cfg does through keys/.
#include <gtest/gtest.h>

#include "keys/key_fingerprint.h"
#include "keys/key_generation.h"
#include "keys/key_pair_check.h"
#include "keys/key_state.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/key_state_fixture.h"

// A fingerprint is 64 characters and is the same for a private key and its public key. Zero
// padding after the DER is ignored, and empty text, arbitrary text and PEM give none.
TEST(KeyFingerprint, NamesBothKeysOfAPairAlikeAndNothingElse) {
    const std::string privateKey = key_fixtures::Read("rsa2048-private.der");
    const std::string publicKey = key_fixtures::Read("rsa2048-public.der");
    ASSERT_TRUE(KeyFingerprint(publicKey).has_value());
    EXPECT_EQ(KeyFingerprint(publicKey)->size(), 64u);
    EXPECT_EQ(KeyFingerprint(privateKey), KeyFingerprint(publicKey));
    EXPECT_EQ(PublicKeyDer(privateKey), publicKey);
    // Trailing bytes (a fixed buffer's zero padding) are ignored, as signing ignores them.
    EXPECT_EQ(KeyFingerprint(publicKey + std::string(16, '\0')), KeyFingerprint(publicKey));
    EXPECT_NE(KeyFingerprint(key_fixtures::Read("rsa3072-public.der")), KeyFingerprint(publicKey));

    EXPECT_TRUE(IsPublicKey(publicKey));
    EXPECT_FALSE(IsPublicKey(privateKey));
    for (const std::string& notAKey :
         {std::string(), std::string("not a key"), key_fixtures::Read("rsa2048-private.pem")})
        EXPECT_FALSE(KeyFingerprint(notAKey).has_value()) << notAKey.size();
}

// A generated pair fits the private buffer and has a 268-byte public key. It passes the
// state-based check, installed through the fixture, and the direct check, and the state check
// leaves the private key length at 0.
TEST(NewKeyPair, IsAPairTheKeyPairCheckAccepts) {
    NewKeyPair pair;
    ASSERT_TRUE(pair.Generate());
    EXPECT_LT(pair.PrivateKey().size(), PRIVATE_KEY_CAPACITY);
    EXPECT_EQ(pair.PublicKey().size(), 268u);
    EXPECT_EQ(PublicKeyDer(pair.PrivateKey()), pair.PublicKey());
    const testing_support::KeyStateFixture keys(pair.PrivateKey(), pair.PublicKey());
    EXPECT_TRUE(CheckKeyPair());
    EXPECT_TRUE(KeysPair(pair.PrivateKey(), pair.PublicKey()));
    EXPECT_FALSE(KeysPair(pair.PrivateKey(), key_fixtures::Read("rsa2048-public.der")));
    EXPECT_EQ(GetKeyState().privateKeyLength, 0u) << "the check leaves no key behind";
}
