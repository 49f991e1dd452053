#include "keys/rsa_scheme.h"

#include <cryptopp/filters.h>
#include <cryptopp/rng.h>

namespace rsa_scheme {

Signer DecodeSigner(const uint8_t* privateKey, size_t privateKeyLength) {
    CryptoPP::ArraySource source(privateKey, privateKeyLength, true);
    CryptoPP::InvertibleRSAFunction key;
    key.BERDecodePrivateKey(source, false, static_cast<size_t>(source.MaxRetrievable()));
    // Reject nonsense numbers here, before they reach the arithmetic.
    key.ThrowIfInvalid(CryptoPP::NullRNG(), 0);
    return Signer(key);
}

Verifier DecodeVerifier(const uint8_t* publicKey, size_t publicKeyLength) {
    CryptoPP::ArraySource source(publicKey, publicKeyLength, true);
    CryptoPP::RSAFunction key;
    key.BERDecodePublicKey(source, false, static_cast<size_t>(source.MaxRetrievable()));
    key.ThrowIfInvalid(CryptoPP::NullRNG(), 0);
    return Verifier(key);
}

std::string Sign(const Signer& signer, const uint8_t* message, size_t messageLength) {
    // PKCS #1 v1.5 signing is deterministic; the generator only blinds the private operation,
    // so a fixed seed gives the same signature as any other.
    CryptoPP::LC_RNG rng(0);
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
