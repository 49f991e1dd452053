/*
 * Generates a 2048-bit RSA key with public exponent 17 and checks it with the library's validation
 * at level 3. The private key is DER-encoded into the fixed array and the public key into a
 * string. Generate reports false when either encoding would not fit the console's buffer.
 */
#include "keys/key_generation.h"

#include <cryptopp/filters.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

namespace {
constexpr unsigned kModulusBits = 2048;
constexpr long kPublicExponent = 17;
}  // namespace

NewKeyPair::~NewKeyPair() { CryptoPP::SecureWipeBuffer(privateKey_.data(), privateKey_.size()); }

bool NewKeyPair::Generate() {
    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::InvertibleRSAFunction key;
    key.Initialize(random, kModulusBits, kPublicExponent);
    if (!key.Validate(random, 3)) return false;

    CryptoPP::ArraySink privateSink(privateKey_.data(), privateKey_.size());
    key.DEREncodePrivateKey(privateSink);
    privateKeyLength_ = static_cast<size_t>(privateSink.TotalPutLength());
    // Clearing the string stops a second Generate from appending to the first public key.
    publicKey_.clear();
    CryptoPP::StringSink publicSink(publicKey_);
    CryptoPP::RSAFunction(key).DEREncodePublicKey(publicSink);
    // The console reads a key file only when it is smaller than its buffer.
    return privateKeyLength_ < PRIVATE_KEY_CAPACITY && publicKey_.size() < PUBLIC_KEY_CAPACITY;
}
