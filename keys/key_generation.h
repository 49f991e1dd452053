#pragma once
// Making a new administrator's key pair of the one signature scheme: 2048 bits, public exponent
// 17 as the default pair (so the DER public key has 268 bytes), both keys raw DER PKCS #1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keys/signature.h"

class NewKeyPair {
public:
    NewKeyPair() = default;
    NewKeyPair(const NewKeyPair&) = delete;
    NewKeyPair& operator=(const NewKeyPair&) = delete;
    ~NewKeyPair();  // the private key is wiped before its memory goes back

    // Generates the pair; false when the library's check of the new key fails or a key would
    // not fit the buffer the console reads it into.
    bool Generate();

    std::string_view PrivateKey() const {
        return {reinterpret_cast<const char*>(privateKey_.data()), privateKeyLength_};
    }
    const std::string& PublicKey() const { return publicKey_; }

private:
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> privateKey_{};
    size_t privateKeyLength_ = 0;
    std::string publicKey_;
};
