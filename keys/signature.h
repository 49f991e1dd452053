#pragma once
// The one signature scheme of the system: RSASSA-PKCS1-v1_5 with SHA-1 over 2048-bit keys.
// Keys are raw DER PKCS #1 (RSAPrivateKey, RSAPublicKey); the first DER object is decoded and
// anything after it (zero padding of a fixed buffer, say) is ignored.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t SIGNATURE_LENGTH = 256;
constexpr size_t PRIVATE_KEY_CAPACITY = 2048;
constexpr size_t PUBLIC_KEY_CAPACITY = 1024;

// The four bytes "???." signed and verified by the key pair check.
extern const uint8_t KEY_PAIR_TEST_MESSAGE[4];

// Signs message with the private key. False, signature untouched, when the key cannot be used
// or the signature would not fit the capacity given in length; else length = 256.
bool SignMessage(uint8_t* signature, size_t& length, const uint8_t* message, size_t messageLength,
                 const uint8_t* privateKey, size_t privateKeyLength);

// True exactly when signatureHex (zero-terminated hexadecimal, either case) is a valid
// signature of message under publicKey. A key that cannot be decoded does not verify.
bool VerifySignature(const uint8_t* message, size_t messageLength, const char* signatureHex,
                     const uint8_t* publicKey, size_t publicKeyLength);

// How a signature stands to a message and a public key.
enum class SignatureMatch {
    Verifies,      // a signature of message made with the key's pair
    OtherMessage,  // made with the key's pair, but over other bytes: the message changed since
    NotThisKey,    // not made with the key's pair (another key, or a damaged signature text)
};

// As VerifySignature, but a signature that does not verify is also told apart: the public key
// opens it to a well-formed signature of another digest (the message was changed after it was
// signed), or to nothing (another key signed it, or the signature text itself was changed).
SignatureMatch MatchSignature(const uint8_t* message, size_t messageLength,
                              const char* signatureHex, const uint8_t* publicKey,
                              size_t publicKeyLength);

// Why private key bytes cannot sign: "" for a whole RSA private key (p and q prime, n = p·q,
// the exponents consistent), else the reason, worded to follow "FILE: " in a message.
std::string PrivateKeyProblem(const uint8_t* privateKey, size_t privateKeyLength);
