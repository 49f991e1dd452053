#pragma once
// The Crypto++ side of the signature scheme, shared by the signing, verifying and key pair
// check code of this folder. Not for use outside keys/: everything else goes through
// signature.h, which reports failure by its result.
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace rsa_scheme {

using Signer = CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA1>::Signer;
using Verifier = CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA1>::Verifier;

// Decode the first DER object of the bytes (raw PKCS #1); anything after it is ignored.
// Malformed bytes raise CryptoPP::Exception.
CryptoPP::InvertibleRSAFunction DecodePrivateKey(const uint8_t* privateKey,
                                                 size_t privateKeyLength);
CryptoPP::RSAFunction DecodePublicKey(const uint8_t* publicKey, size_t publicKeyLength);
// Raises CryptoPP::InvalidMaterial unless the key is a whole RSA key: p and q prime, n = p·q,
// the exponents consistent. Nothing may sign with a key before it passed.
void ThrowIfUnusable(const CryptoPP::InvertibleRSAFunction& key);

// Decoding as above; private keys are also checked with ThrowIfUnusable (the default key once a
// process: it cannot change).
Signer DecodeSigner(const uint8_t* privateKey, size_t privateKeyLength);
Verifier DecodeVerifier(const uint8_t* publicKey, size_t publicKeyLength);

// The signature of message, as long as the signer's modulus.
std::string Sign(const Signer& signer, const uint8_t* message, size_t messageLength);

// True when the first verifier.SignatureLength() bytes of signature verify message.
bool Verify(const Verifier& verifier, const uint8_t* signature, const uint8_t* message,
            size_t messageLength);

}  // namespace rsa_scheme
