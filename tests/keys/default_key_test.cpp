#include "keys/default_key.h"

#include <gtest/gtest.h>

#include <array>

#include "keys/key_pair_check.h"
#include "keys/signature.h"
#include "platform/hex.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/key_state_fixture.h"

TEST(DefaultKey, IsOne2048BitPairWithItsRealLengths) {
    EXPECT_EQ(DefaultPublicKeyLength, 268u);  // a 2048-bit modulus and a one-byte exponent
    EXPECT_LT(DefaultPrivateKeyLength, PRIVATE_KEY_CAPACITY);

    const std::string message = key_fixtures::Read("message.txt");
    std::array<uint8_t, SIGNATURE_LENGTH> signature{};
    size_t length = signature.size();
    ASSERT_TRUE(SignMessage(signature.data(), length, key_fixtures::Bytes(message), message.size(),
                            DefaultPrivateKey, DefaultPrivateKeyLength));
    const std::string hex = platform::HexText(signature.data(), length);
    EXPECT_TRUE(VerifySignature(key_fixtures::Bytes(message), message.size(), hex.c_str(),
                                DefaultPublicKey, DefaultPublicKeyLength));
}

TEST(DefaultKey, PassesTheKeyPairCheck) {
    const testing_support::KeyStateFixture keys(
        key_fixtures::AsText(DefaultPrivateKey, DefaultPrivateKeyLength),
        key_fixtures::AsText(DefaultPublicKey, DefaultPublicKeyLength));
    EXPECT_TRUE(CheckKeyPair());
}
