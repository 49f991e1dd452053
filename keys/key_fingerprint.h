#pragma once
// Naming a key by its fingerprint: the SHA-256 of its DER RSAPublicKey in hexadecimal, so a
// private key file and its public key file are named alike.
#include <optional>
#include <string>
#include <string_view>

// The DER RSAPublicKey of a raw DER PKCS #1 key: the public key itself, or the public half of
// a private key. Nothing when the bytes hold neither. Trailing bytes are ignored, as signing and
// verifying ignore them.
std::optional<std::string> PublicKeyDer(std::string_view keyBytes);

// Whether the bytes begin with a DER RSAPublicKey.
bool IsPublicKey(std::string_view keyBytes);

// The fingerprint of a key given as raw DER PKCS #1 bytes (public or private), or nothing.
std::optional<std::string> KeyFingerprint(std::string_view keyBytes);

// The fingerprint of the administrator's public key for a message: "none" without one (empty
// bytes), else its fingerprint, or a word that the bytes hold no key.
std::string PublicKeyFingerprintText(std::string_view publicKey);

// The fingerprint of the default key pair, which signs and verifies when the administrator's
// keys are not found: printed beside it so that "the default key" can be told apart from a key
// of the administrator's in a log.
std::string DefaultKeyFingerprint();
