/*
 * Tests CheckKeyPair, which checks the key state installed by a KeyStateFixture. Each check writes
 * kStart and then its outcome to the trace. A second test shows that SignWithLoadedKey throws
 * Crypto++'s MemSink exception when the signature is larger than the length given.
 */
#include "keys/key_pair_check.h"

#include <cryptopp/cryptlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/default_key.h"
#include "keys/signature.h"
#include "tests/keys/key_fixtures.h"
#include "tests/keys/unusual_keys.h"
#include "tests/support/key_state_fixture.h"

using key_fixtures::Read;

namespace {
const std::string kStart = "  Verifying key pair ... ";
}

// Only a 2048-bit private key with its own public key passes. A 1024-bit pair gets its own trace
// naming the signature length, and every other failure prints "** failed **".
TEST(KeyPairCheck, AcceptsOnlyA2048BitPrivateKeyWithItsOwnPublicKey) {
    struct Case {
        const char* what;
        std::string privateKey;
        std::string publicKey;
        bool passes;
        std::string trace;
    };
    const std::string privateKey = Read("rsa2048-private.der");
    const std::string publicKey = Read("rsa2048-public.der");
    const unusual_keys::DerPair& smallModulus = unusual_keys::SmallModulusPair();
    std::vector<Case> cases = {
        {"matching pair", privateKey, publicKey, true, "OK\n"},
        {"matching pair, modulus below 0x8080...80", smallModulus.privateKey,
         smallModulus.publicKey, true, "OK\n"},
        {"modulus below 0x8080...80, another pair's public key", smallModulus.privateKey, publicKey,
         false, "** failed **\n"},
        {"no public key", privateKey, "", false, "** failed **\n"},
        {"PEM text instead of DER", Read("rsa2048-private.pem"), publicKey, false,
         "** failed **\n"},
        {"empty private key", "", publicKey, false, "** failed **\n"},
        {"another pair's public key", privateKey,
         key_fixtures::AsText(DefaultPublicKey, DefaultPublicKeyLength), false, "** failed **\n"},
        {"1024-bit pair", Read("rsa1024-private.der"), Read("rsa1024-public.der"), false,
         "RSASIGLEN is 128 bytes instead of 256\n"},
        // Its 384-byte signature does not fit the check's 256-byte buffer.
        {"3072-bit pair", Read("rsa3072-private.der"), Read("rsa3072-public.der"), false,
         "** failed **\n"},
    };
    // One case is added for each flipped modulus bit, each paired with the good public key.
    for (int bit : unusual_keys::kModulusBitFlips)
        cases.push_back({"modulus bit flipped", unusual_keys::WithModulusBitFlipped(bit), publicKey,
                         false, "** failed **\n"});
    for (const Case& c : cases) {
        // A fresh fixture for each case installs that case's keys, so no key state carries over
        // between cases.
        const testing_support::KeyStateFixture keys(c.privateKey, c.publicKey);
        testing_support::TraceRecorder trace;
        EXPECT_EQ(CheckKeyPair(), c.passes) << c.what;
        EXPECT_EQ(trace.Text(), kStart + c.trace) << c.what;
    }
}

// With a 3072-bit key and a 256-byte limit, signing throws instead of returning false. With a
// 1024-byte limit, it succeeds and sets the length to 384.
TEST(KeyPairCheck, SigningWithTheLoadedKeyReportsAnOverflowingSignatureByException) {
    const testing_support::KeyStateFixture keys(Read("rsa3072-private.der"),
                                                Read("rsa3072-public.der"));
    std::vector<uint8_t> signature(1024, 0);
    size_t length = SIGNATURE_LENGTH;
    try {
        SignWithLoadedKey(signature.data(), length, KEY_PAIR_TEST_MESSAGE,
                          sizeof KEY_PAIR_TEST_MESSAGE);
        ADD_FAILURE() << "a 384-byte signature was put into 256 bytes";
    } catch (const CryptoPP::Exception& error) {
        EXPECT_STREQ(error.what(), "MemSink: out of buffer space");
    }
    length = signature.size();
    EXPECT_TRUE(SignWithLoadedKey(signature.data(), length, KEY_PAIR_TEST_MESSAGE,
                                  sizeof KEY_PAIR_TEST_MESSAGE));
    EXPECT_EQ(length, 384u);
}
