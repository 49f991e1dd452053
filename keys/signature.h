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

// Why private key bytes cannot sign: "" for a whole RSA private key (p and q prime, n = p·q,
// the exponents consistent), else the reason, worded to follow "FILE: " in a message.
std::string PrivateKeyProblem(const uint8_t* privateKey, size_t privateKeyLength);
