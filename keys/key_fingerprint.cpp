/*
 * Names a key by decoding raw DER PKCS #1 bytes, first as a private key and then as a public key.
 * The public half is re-encoded as a DER RSAPublicKey, which is then hashed with SHA-256 into
 * hexadecimal. Because the hash is always taken over the re-encoded public key, a private key file
 * and its public key file give the same fingerprint. A decoding failure becomes an empty optional
 * and never an exception.
 */
#include "keys/key_fingerprint.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "keys/default_key.h"
#include "keys/rsa_scheme.h"

namespace {
const uint8_t* Bytes(std::string_view bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

std::string EncodePublicKey(const CryptoPP::RSAFunction& key) {
    std::string der;
    CryptoPP::StringSink sink(der);
    key.DEREncodePublicKey(sink);
    return der;
}

// Any decoding exception is caught here and turned into nothing.
std::optional<std::string> PublicHalfOfPrivateKey(std::string_view bytes) {
    try {
        return EncodePublicKey(rsa_scheme::DecodePrivateKey(Bytes(bytes), bytes.size()));
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> PublicKey(std::string_view bytes) {
    try {
        return EncodePublicKey(rsa_scheme::DecodePublicKey(Bytes(bytes), bytes.size()));
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}
}  // namespace

bool IsPublicKey(std::string_view keyBytes) { return PublicKey(keyBytes).has_value(); }

std::optional<std::string> PublicKeyDer(std::string_view keyBytes) {
    // Public key bytes fail to decode as a private key and fall through to the public decode.
    if (auto der = PublicHalfOfPrivateKey(keyBytes)) return der;
    return PublicKey(keyBytes);
}

std::optional<std::string> KeyFingerprint(std::string_view keyBytes) {
    const std::optional<std::string> der = PublicKeyDer(keyBytes);
    if (!der) return std::nullopt;
    std::string fingerprint;
    CryptoPP::SHA256 sha256;
    // The 32-byte digest comes out as 64 lowercase hex characters. The false passed to HexEncoder
    // selects lowercase.
    CryptoPP::StringSource(
        *der, true,
        new CryptoPP::HashFilter(
            sha256, new CryptoPP::HexEncoder(new CryptoPP::StringSink(fingerprint), false)));
    return fingerprint;
}

std::string PublicKeyFingerprintText(std::string_view publicKey) {
    // Empty bytes give "none", which is kept apart from bytes that hold no key.
    if (publicKey.empty()) return "none";
    return KeyFingerprint(publicKey).value_or("unreadable: not a public key");
}

std::string DefaultKeyFingerprint() {
    const std::string_view key(reinterpret_cast<const char*>(DefaultPublicKey),
                               DefaultPublicKeyLength);
    // When the built-in key does not decode, the result is an empty string.
    return KeyFingerprint(key).value_or("");
}
