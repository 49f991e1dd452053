/*
 * Computes key fingerprints. Key bytes are decoded first as a DER RSA private key and then as a
 * DER RSA public key, and in either case the public key is re-encoded as DER. The fingerprint is
 * the SHA-256 of that DER in lowercase hex, so a private key and its public key give the same
 * 64-character value. Decoding errors are caught and become an empty optional.
 */
#include "tools/velmora_cfg/key_fingerprint.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

namespace velmora_cfg {

namespace {
const CryptoPP::byte* Bytes(std::string_view bytes) {
    return reinterpret_cast<const CryptoPP::byte*>(bytes.data());
}

std::string EncodePublicKey(const CryptoPP::RSAFunction& key) {
    std::string der;
    CryptoPP::StringSink sink(der);
    key.DEREncodePublicKey(sink);
    return der;
}

std::optional<std::string> PublicHalfOfPrivateKey(std::string_view bytes) {
    try {
        CryptoPP::ArraySource source(Bytes(bytes), bytes.size(), true);
        CryptoPP::InvertibleRSAFunction privateKey;
        // The false means the key's parameters are not expected in the input; the whole input is
        // offered to the decoder.
        privateKey.BERDecodePrivateKey(source, false, source.MaxRetrievable());
        return EncodePublicKey(privateKey);
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> PublicKey(std::string_view bytes) {
    try {
        CryptoPP::ArraySource source(Bytes(bytes), bytes.size(), true);
        CryptoPP::RSAFunction publicKey;
        publicKey.BERDecodePublicKey(source, false, source.MaxRetrievable());
        return EncodePublicKey(publicKey);
    } catch (const CryptoPP::Exception&) {
        return std::nullopt;
    }
}
}  // namespace

bool IsPublicKey(std::string_view keyBytes) { return PublicKey(keyBytes).has_value(); }

std::optional<std::string> PublicKeyDer(std::string_view keyBytes) {
    // The private form is tried first; bytes that are neither form give an empty result.
    if (auto der = PublicHalfOfPrivateKey(keyBytes)) return der;
    return PublicKey(keyBytes);
}

std::optional<std::string> KeyFingerprint(std::string_view keyBytes) {
    const std::optional<std::string> der = PublicKeyDer(keyBytes);
    if (!der) return std::nullopt;
    std::string fingerprint;
    CryptoPP::SHA256 sha256;
    // The Crypto++ pipeline owns the filters it is given with new and deletes them; the true pumps
    // all the input through at once.
    CryptoPP::StringSource(
        *der, true,
        new CryptoPP::HashFilter(
            sha256, new CryptoPP::HexEncoder(new CryptoPP::StringSink(fingerprint), false)));
    return fingerprint;
}

}  // namespace velmora_cfg
