#include "keys/rsa_scheme.h"

#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>

#include <cstring>

#include "keys/default_key.h"

namespace rsa_scheme {

namespace {
// The full check of a private key: n = p·q, the exponents agree with p and q, and both are
// prime. A key that passes less (a damaged modulus, say) can make the private operation's
// blinding loop run for ever or give a signature that verifies under no public key.
constexpr unsigned kPrivateKeyValidation = 2;
}  // namespace

CryptoPP::InvertibleRSAFunction DecodePrivateKey(const uint8_t* privateKey,
                                                 size_t privateKeyLength) {
    CryptoPP::ArraySource source(privateKey, privateKeyLength, true);
    CryptoPP::InvertibleRSAFunction key;
    key.BERDecodePrivateKey(source, false, static_cast<size_t>(source.MaxRetrievable()));
    return key;
}

void ThrowIfUnusable(const CryptoPP::InvertibleRSAFunction& key) {
    CryptoPP::AutoSeededRandomPool rng;
    key.ThrowIfInvalid(rng, kPrivateKeyValidation);
}

namespace {
bool IsDefaultPrivateKey(const uint8_t* privateKey, size_t privateKeyLength) {
    return privateKeyLength == DefaultPrivateKeyLength &&
           std::memcmp(privateKey, DefaultPrivateKey, privateKeyLength) == 0;
}

// The default key is constant data: checked once, its check (two primality tests, several
// times the cost of a signature) is not paid again by every save it signs.
const Signer& DefaultKeySigner() {
    static const Signer signer = [] {
        const CryptoPP::InvertibleRSAFunction key =
            DecodePrivateKey(DefaultPrivateKey, DefaultPrivateKeyLength);
        ThrowIfUnusable(key);
        return Signer(key);
    }();
    return signer;
}
}  // namespace

Signer DecodeSigner(const uint8_t* privateKey, size_t privateKeyLength) {
    if (IsDefaultPrivateKey(privateKey, privateKeyLength)) return DefaultKeySigner();
    const CryptoPP::InvertibleRSAFunction key = DecodePrivateKey(privateKey, privateKeyLength);
    ThrowIfUnusable(key);
    return Signer(key);
}

CryptoPP::RSAFunction DecodePublicKey(const uint8_t* publicKey, size_t publicKeyLength) {
    CryptoPP::ArraySource source(publicKey, publicKeyLength, true);
    CryptoPP::RSAFunction key;
    key.BERDecodePublicKey(source, false, static_cast<size_t>(source.MaxRetrievable()));
    return key;
}

Verifier DecodeVerifier(const uint8_t* publicKey, size_t publicKeyLength) {
    const CryptoPP::RSAFunction key = DecodePublicKey(publicKey, publicKeyLength);
    key.ThrowIfInvalid(CryptoPP::NullRNG(), 0);
    return Verifier(key);
}

std::string Sign(const Signer& signer, const uint8_t* message, size_t messageLength) {
    // PKCS #1 v1.5 signing is deterministic: the generator only blinds the private operation,
    // which draws values until one fits the modulus. A generator that repeats itself (a linear
    // congruential one seeded with 0 returns one constant byte) may never give one that fits.
    CryptoPP::AutoSeededRandomPool rng;
    std::string signature;
    CryptoPP::SignerFilter filter(rng, signer, new CryptoPP::StringSink(signature));
    filter.Put(message, messageLength);
    filter.MessageEnd();
    return signature;
}

bool Verify(const Verifier& verifier, const uint8_t* signature, const uint8_t* message,
            size_t messageLength) {
    CryptoPP::SignatureVerificationFilter filter(
        verifier, nullptr,
        CryptoPP::SignatureVerificationFilter::SIGNATURE_AT_BEGIN |
            CryptoPP::SignatureVerificationFilter::PUT_RESULT);
    filter.Put(signature, verifier.SignatureLength());
    filter.Put(message, messageLength);
    filter.MessageEnd();
    CryptoPP::byte result = 0;
    return filter.Get(result) == 1 && result == 1;
}

}  // namespace rsa_scheme
