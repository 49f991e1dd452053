#include "keys/default_key.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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

// The default key is checked once a process, as it cannot change: any buffer holding exactly its
// bytes signs as it does, and one holding something else (a byte changed, or bytes after the
// key) is still checked as any key is.
TEST(DefaultKey, SignsAlikeFromAnyBufferAndAChangedCopyIsChecked) {
    const std::string message = key_fixtures::Read("message.txt");
    const auto sign = [&](const std::string& key) {
        std::array<uint8_t, SIGNATURE_LENGTH> signature{};
        size_t length = signature.size();
        if (!SignMessage(signature.data(), length, key_fixtures::Bytes(message), message.size(),
                         key_fixtures::Bytes(key), key.size()))
            return std::string("(refused)");
        return platform::HexText(signature.data(), length);
    };
    const std::string key = key_fixtures::AsText(DefaultPrivateKey, DefaultPrivateKeyLength);
    const std::string signature = sign(key);
    ASSERT_EQ(signature.size(), 2 * SIGNATURE_LENGTH);
    EXPECT_TRUE(VerifySignature(key_fixtures::Bytes(message), message.size(), signature.c_str(),
                                DefaultPublicKey, DefaultPublicKeyLength));
    EXPECT_EQ(sign(key), signature);
    EXPECT_EQ(sign(key + std::string(PRIVATE_KEY_CAPACITY - key.size(), '\0')), signature)
        << "the key state's buffer, zeros after the key";
    std::string changed = key;
    changed.back() = static_cast<char>(changed.back() ^ 1);  // the last byte of the coefficient
    EXPECT_EQ(sign(changed), "(refused)");
    EXPECT_EQ(PrivateKeyProblem(key_fixtures::Bytes(changed), changed.size()),
              "a damaged private key: its numbers do not make an RSA key");
}

TEST(DefaultKey, PassesTheKeyPairCheck) {
    const testing_support::KeyStateFixture keys(
        key_fixtures::AsText(DefaultPrivateKey, DefaultPrivateKeyLength),
        key_fixtures::AsText(DefaultPublicKey, DefaultPublicKeyLength));
    EXPECT_TRUE(CheckKeyPair());
}
