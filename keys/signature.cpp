#include "keys/signature.h"

#include <cryptopp/cryptlib.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

#include <cstring>
#include <string>

#include "keys/rsa_scheme.h"
#include "platform/trace.h"

const uint8_t KEY_PAIR_TEST_MESSAGE[4] = {'?', '?', '?', '.'};

bool SignMessage(uint8_t* signature, size_t& length, const uint8_t* message, size_t messageLength,
                 const uint8_t* privateKey, size_t privateKeyLength) {
    std::string produced;
    try {
        const rsa_scheme::Signer signer = rsa_scheme::DecodeSigner(privateKey, privateKeyLength);
        produced = rsa_scheme::Sign(signer, message, messageLength);
    } catch (const CryptoPP::Exception& error) {
        // Saving reports the failure to the user; the program goes on.
        Trace("SignMessage(): %s\n", error.what());
        return false;
    }
    if (produced.size() > length) return false;
    std::memcpy(signature, produced.data(), produced.size());
    length = produced.size();
    return true;
}

std::string PrivateKeyProblem(const uint8_t* privateKey, size_t privateKeyLength) {
    CryptoPP::InvertibleRSAFunction key;
    try {
        key = rsa_scheme::DecodePrivateKey(privateKey, privateKeyLength);
    } catch (const CryptoPP::Exception&) {
        return "not a private key (a raw DER PKCS #1 RSAPrivateKey is expected)";
    }
    try {
        rsa_scheme::ThrowIfUnusable(key);
    } catch (const CryptoPP::Exception&) {
        return "a damaged private key: its numbers do not make an RSA key";
    }
    return {};
}

bool VerifySignature(const uint8_t* message, size_t messageLength, const char* signatureHex,
                     const uint8_t* publicKey, size_t publicKeyLength) {
    if (signatureHex == nullptr) return false;
    try {
        const rsa_scheme::Verifier verifier =
            rsa_scheme::DecodeVerifier(publicKey, publicKeyLength);
        std::string signature;
        CryptoPP::StringSource(signatureHex, true,
                               new CryptoPP::HexDecoder(new CryptoPP::StringSink(signature)));
        if (signature.size() < verifier.SignatureLength()) return false;
        return rsa_scheme::Verify(verifier, reinterpret_cast<const uint8_t*>(signature.data()),
                                  message, messageLength);
    } catch (const CryptoPP::Exception& error) {
        // An administrator's public key that does not decode simply verifies nothing, so the
        // caller can go on to the default key.
        Trace("VerifySignature(): %s\n", error.what());
        return false;
    }
}
