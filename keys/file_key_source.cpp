/*
 * Signs with the DER private key held in privateKey_ and derives its public key from the same
 * bytes. Sign returns the signature as a byte string, or Failed with a reason. PublicKey returns
 * the DER RSAPublicKey, or an empty string when the private key does not decode.
 */
#include <cryptopp/cryptlib.h>
#include <cryptopp/filters.h>

#include "keys/private_key_source.h"
#include "keys/rsa_scheme.h"
#include "keys/signature.h"
#include "platform/trace.h"

namespace {
// The signature buffer of the file signer: a larger signature than fits it is a failure.
constexpr size_t kSignatureCapacity = 1024;
}  // namespace

SignResult FileKeySource::Sign(const uint8_t* message, size_t messageLength) {
    uint8_t signature[kSignatureCapacity];
    size_t length = sizeof signature;
    // The length goes in as the buffer's capacity and is then taken as the signature's length.
    if (!SignMessage(signature, length, message, messageLength, privateKey_.data(),
                     privateKey_.size()))
        return {SignResult::Failed, "", "signature creation failed"};
    return {SignResult::Signed, std::string(reinterpret_cast<const char*>(signature), length), ""};
}

std::string FileKeySource::PublicKey() const {
    std::string publicKey;
    try {
        const CryptoPP::RSAFunction key(
            rsa_scheme::DecodePrivateKey(privateKey_.data(), privateKey_.size()));
        CryptoPP::StringSink sink(publicKey);
        key.DEREncodePublicKey(sink);
    } catch (const CryptoPP::Exception& error) {
        Trace("FileKeySource::PublicKey(): %s\n", error.what());
        // The sink may have written part of the output before the throw, so the result is cleared
        // to mean "no key".
        publicKey.clear();
    }
    return publicKey;
}
