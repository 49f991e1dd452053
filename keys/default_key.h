#pragma once
// The key pair used when the administrator's private key is not found: raw DER PKCS #1.
#include <cstddef>
#include <cstdint>

extern const uint8_t DefaultPrivateKey[];
extern const size_t DefaultPrivateKeyLength;  // 1190
extern const uint8_t DefaultPublicKey[];
extern const size_t DefaultPublicKeyLength;  // 268
