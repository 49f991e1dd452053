/*
 * Tests RSA signing and verification against committed fixture files: a message, a tampered copy
 * of it, its expected hex signature and a 2048-bit key pair in DER. SignToHex and Verifies wrap
 * SignMessage and VerifySignature so that the tests can work in strings, and the fixture rereads
 * every file for each test. Beyond the result of each call, the tests check what failures report:
 * MatchSignature's reason for a failed check, PrivateKeyProblem's text for a bad key, and the
 * trace line that each refusal leaves. Keys with an unusual or damaged modulus come from a
 * separate helper and have tests of their own.
 */
#include "keys/signature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "keys/default_key.h"
#include "platform/hex.h"
#include "tests/keys/key_fixtures.h"
#include "tests/keys/unusual_keys.h"

using key_fixtures::Bytes;
using key_fixtures::Read;

namespace {

// Signs into a 1024-byte buffer. SignMessage takes the capacity in length and leaves in it the
// number of bytes written, so a 2048-bit key turns 1024 into 256, which HexText spells as 512
// digits. On failure it returns a text that no hex signature can equal, so any comparison with it
// fails visibly.
std::string SignToHex(const std::string& message, const std::string& privateKey) {
    std::array<uint8_t, 1024> signature{};
    size_t length = signature.size();
    if (!SignMessage(signature.data(), length, Bytes(message), message.size(), Bytes(privateKey),
                     privateKey.size()))
        return "(signing failed)";
    return platform::HexText(signature.data(), length);
}

// VerifySignature reads the signature as NUL-terminated hex text, so only c_str() is passed and
// never a length; a short text has to be caught by the verifier itself.
bool Verifies(const std::string& message, const std::string& hex, const std::string& publicKey) {
    return VerifySignature(Bytes(message), message.size(), hex.c_str(), Bytes(publicKey),
                           publicKey.size());
}

class SignatureTest : public testing::Test {
protected:
    const std::string message = Read("message.txt");
    const std::string tampered = Read("message-tampered.txt");
    // Hex signature of message.txt made by another implementation; the first test pins its length
    // to 2 * SIGNATURE_LENGTH digits.
    const std::string expected = Read("message.sig");
    const std::string privateKey = Read("rsa2048-private.der");
    const std::string publicKey = Read("rsa2048-public.der");
};

}  // namespace

TEST_F(SignatureTest, SignsTheCommittedMessageExactlyAsOtherImplementationsDo) {
    // A fixture file with extra characters or from another key size stops the test here, before
    // the comparison below.
    ASSERT_EQ(expected.size(), 2 * SIGNATURE_LENGTH);
    EXPECT_EQ(SignToHex(message, privateKey), expected);
    // A second signing must match as well, so the output depends on nothing but the message and
    // the key.
    EXPECT_EQ(SignToHex(message, privateKey), expected) << "signing is deterministic";
}

TEST_F(SignatureTest, VerifiesTheCommittedSignatureOnlyOverTheUntouchedMessage) {
    EXPECT_TRUE(Verifies(message, expected, publicKey));
    EXPECT_FALSE(Verifies(tampered, expected, publicKey));
    // A well-formed signature checked with the wrong public key must also fail.
    EXPECT_FALSE(
        Verifies(message, expected, key_fixtures::AsText(DefaultPublicKey, DefaultPublicKeyLength)))
        << "another pair's public key";
}

// A signature that does not verify says why: the bytes it covers were changed after it was
// made, or the key's pair never made it (another key, or a changed signature text).
TEST_F(SignatureTest, TellsAChangedMessageFromASignatureOfAnotherKey) {
    // MatchSignature gives a reason instead of yes or no: Verifies, OtherMessage when the
    // signature is this key's but over other bytes, and NotThisKey for every other case here,
    // including a key that cannot be decoded.
    const auto match = [](const std::string& text, const std::string& hex, const std::string& key) {
        return MatchSignature(Bytes(text), text.size(), hex.c_str(), Bytes(key), key.size());
    };
    const std::string defaultKey = key_fixtures::AsText(DefaultPublicKey, DefaultPublicKeyLength);
    std::string changedSignature = expected;
    // Changes one hex digit in the middle: a '0' becomes '1' and any other digit becomes '0', so
    // the text always differs from expected.
    changedSignature[100] = changedSignature[100] == '0' ? '1' : '0';
    std::string upperCase = expected;
    std::transform(upperCase.begin(), upperCase.end(), upperCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

    EXPECT_EQ(match(message, expected, publicKey), SignatureMatch::Verifies);
    EXPECT_EQ(match(message, upperCase, publicKey), SignatureMatch::Verifies);
    EXPECT_EQ(match(tampered, expected, publicKey), SignatureMatch::OtherMessage);
    EXPECT_EQ(match(message, expected, defaultKey), SignatureMatch::NotThisKey);
    EXPECT_EQ(match(message, changedSignature, publicKey), SignatureMatch::NotThisKey);
    // 510 of the 512 digits is a text that is too short, and it counts as not this key rather than
    // as a changed message.
    EXPECT_EQ(match(message, expected.substr(0, 510), publicKey), SignatureMatch::NotThisKey);
    EXPECT_EQ(match(message, std::string(512, 'f'), publicKey), SignatureMatch::NotThisKey)
        << "a value above the modulus";
    EXPECT_EQ(match(message, expected, "not a key"), SignatureMatch::NotThisKey);
    // Whatever it tells, it agrees with VerifySignature on what verifies.
    for (const std::string& text : {message, tampered})
        for (const std::string& hex : {expected, changedSignature})
            EXPECT_EQ(match(text, hex, publicKey) == SignatureMatch::Verifies,
                      Verifies(text, hex, publicKey));
}

TEST_F(SignatureTest, ReadsHexDigitsOfEitherCase) {
    std::string upper = expected;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Guards the test: if expected held no letters, the upper-case copy would be identical and the
    // check below would prove nothing.
    ASSERT_NE(upper, expected);
    EXPECT_TRUE(Verifies(message, upper, publicKey));
}

TEST_F(SignatureTest, RefusesASignatureTextShorterThanTheModulus) {
    // Zero digits, one byte's two digits, one byte short at 510, and an odd 511 that does not make
    // whole bytes are all refused.
    for (size_t digits : {size_t{0}, size_t{2}, size_t{510}, size_t{511}})
        EXPECT_FALSE(Verifies(message, expected.substr(0, digits), publicKey)) << digits;
    // A null text is refused as well.
    EXPECT_FALSE(VerifySignature(Bytes(message), message.size(), nullptr, Bytes(publicKey),
                                 publicKey.size()));
}

TEST_F(SignatureTest, IgnoresWhatFollowsThePublicKey) {
    // The verifying key travels in a 1024-byte buffer: zero padding must not change anything.
    std::string padded = publicKey;
    // Pads the DER key with zero bytes to the full capacity and passes the padded length, so
    // decoding has to end where the DER structure ends.
    padded.resize(PUBLIC_KEY_CAPACITY, '\0');
    EXPECT_TRUE(Verifies(message, expected, padded));
    // The padding must not make the check accept a changed message either.
    EXPECT_FALSE(Verifies(tampered, expected, padded));
}

TEST_F(SignatureTest, AKeyThatCannotBeDecodedVerifiesNothingAndSaysWhy) {
    // An empty key, a private key in PEM text and a public key cut to 100 bytes: none of them
    // decodes as a public key.
    const std::vector<std::string> badKeys = {"", "not a key", Read("rsa2048-private.pem"),
                                              publicKey.substr(0, 100)};
    for (const std::string& key : badKeys) {
        testing_support::TraceRecorder trace;
        EXPECT_FALSE(Verifies(message, expected, key)) << key;
        // rfind at position 0 can only match at the start, so this checks that the trace begins
        // with the function's name.
        EXPECT_EQ(trace.Text().rfind("VerifySignature(): ", 0), 0u) << trace.Text();
    }
}

TEST_F(SignatureTest, AKeyThatCannotSignLeavesTheOutputUntouchedAndSaysWhy) {
    // The public key and a private key cut to 600 bytes are refused in the same way as empty or
    // PEM input.
    const std::vector<std::string> badKeys = {"", Read("rsa2048-private.pem"), publicKey,
                                              privateKey.substr(0, 600)};
    for (const std::string& key : badKeys) {
        testing_support::TraceRecorder trace;
        std::array<uint8_t, SIGNATURE_LENGTH> signature;
        // Marks every byte with 0xAA, so a refused SignMessage that wrote anything would show.
        signature.fill(0xAA);
        size_t length = signature.size();
        EXPECT_FALSE(SignMessage(signature.data(), length, Bytes(message), message.size(),
                                 Bytes(key), key.size()));
        // On refusal, length keeps the capacity passed in.
        EXPECT_EQ(length, SIGNATURE_LENGTH);
        EXPECT_TRUE(
            std::all_of(signature.begin(), signature.end(), [](uint8_t b) { return b == 0xAA; }));
        EXPECT_EQ(trace.Text().rfind("SignMessage(): ", 0), 0u) << trace.Text();
    }
}

TEST_F(SignatureTest, SignsOnlyIntoABufferLargeEnough) {
    struct Case {
        const char* key;
        size_t capacity;
        bool signs;
        size_t lengthAfter;
    };
    // A 2048-bit key needs 256 bytes and a 4096-bit key needs 512. A buffer one byte short (255),
    // or 256 bytes for the 4096-bit key, is refused and length stays unchanged; a larger buffer
    // signs, and length drops to the signature size, for example from 1024 to 256.
    const Case cases[] = {
        {"rsa2048-private.der", 255, false, 255}, {"rsa2048-private.der", 256, true, 256},
        {"rsa2048-private.der", 1024, true, 256}, {"rsa4096-private.der", 256, false, 256},
        {"rsa4096-private.der", 1024, true, 512},
    };
    for (const Case& c : cases) {
        const std::string key = Read(c.key);
        std::vector<uint8_t> signature(c.capacity, 0xAA);
        size_t length = c.capacity;
        EXPECT_EQ(SignMessage(signature.data(), length, Bytes(message), message.size(), Bytes(key),
                              key.size()),
                  c.signs)
            << c.key << " into " << c.capacity;
        EXPECT_EQ(length, c.lengthAfter) << c.key << " into " << c.capacity;
        if (!c.signs) {
            EXPECT_TRUE(std::all_of(signature.begin(), signature.end(),
                                    [](uint8_t b) { return b == 0xAA; }))
                << "output touched: " << c.key << " into " << c.capacity;
        }
    }
}

TEST(PrivateKeyProblem, AcceptsOnlyWholeRsaKeysAndSaysWhatIsWrongWithOthers) {
    // PrivateKeyProblem returns an empty text for a key it accepts. Otherwise it returns the first
    // of these texts when the bytes do not parse as that structure, and the second when they parse
    // but their numbers do not form a key.
    const std::string notAKey = "not a private key (a raw DER PKCS #1 RSAPrivateKey is expected)";
    const std::string damaged = "a damaged private key: its numbers do not make an RSA key";
    struct Case {
        std::string what;
        std::string key;
        std::string problem;
    };
    std::vector<Case> cases = {
        {"2048-bit key", Read("rsa2048-private.der"), ""},
        {"1024-bit key (whole, if of no use here)", Read("rsa1024-private.der"), ""},
        {"default key", key_fixtures::AsText(DefaultPrivateKey, DefaultPrivateKeyLength), ""},
        {"modulus below 0x8080...80", unusual_keys::SmallModulusPair().privateKey, ""},
        {"empty", "", notAKey},
        {"PEM text", Read("rsa2048-private.pem"), notAKey},
        {"public key", Read("rsa2048-public.der"), notAKey},
        {"cut short", Read("rsa2048-private.der").substr(0, 600), notAKey},
    };
    // Each bit flip listed by the helper gives a key that still parses but fails the number check.
    for (int bit : unusual_keys::kModulusBitFlips)
        cases.push_back({"modulus bit " + std::to_string(bit) + " flipped",
                         unusual_keys::WithModulusBitFlipped(bit), damaged});
    cases.push_back({"p composite", unusual_keys::CompositePPrivateKey(), damaged});
    for (const Case& c : cases)
        EXPECT_EQ(PrivateKeyProblem(Bytes(c.key), c.key.size()), c.problem) << c.what;
}

TEST(UnusualPrivateKeys, AKeyWithAModulusBelow0x8080SignsAndVerifiesLikeAnyOther) {
    const unusual_keys::DerPair& pair = unusual_keys::SmallModulusPair();
    const std::string message = Read("message.txt");
    // The unusual pair must behave like the committed one: a full-length signature that is
    // deterministic, verifies with its own public key and is refused over the tampered message.
    const std::string signature = SignToHex(message, pair.privateKey);
    ASSERT_EQ(signature.size(), 2 * SIGNATURE_LENGTH) << signature;
    EXPECT_EQ(SignToHex(message, pair.privateKey), signature) << "signing is deterministic";
    EXPECT_TRUE(Verifies(message, signature, pair.publicKey));
    EXPECT_FALSE(Verifies(Read("message-tampered.txt"), signature, pair.publicKey));
}

TEST(UnusualPrivateKeys, AKeyWithADamagedModulusSignsNothingAndReturns) {
    const std::string message = Read("message.txt");
    for (int bit : unusual_keys::kModulusBitFlips) {
        const std::string key = unusual_keys::WithModulusBitFlipped(bit);
        testing_support::TraceRecorder trace;
        std::array<uint8_t, SIGNATURE_LENGTH> signature{};
        size_t length = signature.size();
        // The damaged key is refused, and the trace names SignMessage as the function that
        // refused.
        EXPECT_FALSE(SignMessage(signature.data(), length, Bytes(message), message.size(),
                                 Bytes(key), key.size()))
            << "bit " << bit;
        EXPECT_EQ(trace.Text().rfind("SignMessage(): ", 0), 0u) << trace.Text();
    }
}
