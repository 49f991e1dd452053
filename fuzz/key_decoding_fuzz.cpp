// Key files: the bytes of a file named vm-private.key or vm-public.key, as key discovery reads
// them (smaller than their buffers). Whatever they hold, signing, verifying and the key pair
// check answer in time without harm, and agree with each other: a key that signs gives the
// same signature every time, and a key the pair check accepts signs or verifies as its
// partner, the default key, expects.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "keys/default_key.h"
#include "keys/key_pair_check.h"
#include "keys/signature.h"
#include "platform/hex.h"

namespace {
using fuzz_support::Check;

constexpr size_t kCapacity = 1024;  // what the file saver gives the signature
const uint8_t kMessage[] = "Applications=0\r\n\r\n";

std::string_view Bytes(const uint8_t* bytes, size_t length) {
    return {reinterpret_cast<const char*>(bytes), length};
}

bool PairsWithTheState(std::string_view privateKey, std::string_view publicKey) {
    Check(privateKey.size() <= PRIVATE_KEY_CAPACITY && publicKey.size() <= PUBLIC_KEY_CAPACITY,
          "keys that fit their buffers are checked");
    return KeysPair(privateKey, publicKey);
}

void AsPrivateKey(std::string_view key) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
    uint8_t signature[kCapacity], again[kCapacity];
    size_t length = sizeof signature, againLength = sizeof again;
    const bool signs =
        SignMessage(signature, length, kMessage, sizeof kMessage - 1, bytes, key.size());
    if (signs) {
        Check(length <= kCapacity, "a signature fits the room it was given");
        Check(SignMessage(again, againLength, kMessage, sizeof kMessage - 1, bytes, key.size()) &&
                  Bytes(again, againLength) == Bytes(signature, length),
              "signing is deterministic");
    }
    const std::string_view defaultPublic = Bytes(DefaultPublicKey, DefaultPublicKeyLength);
    if (PairsWithTheState(key, defaultPublic))
        Check(signs && VerifySignature(kMessage, sizeof kMessage - 1,
                                       platform::HexText(signature, length).c_str(),
                                       DefaultPublicKey, DefaultPublicKeyLength),
              "a private key that pairs with the default public key signs as the default key");
}

// The default key's signature of the message, made once: signing costs far more than a run.
const std::string& DefaultSignatureHex() {
    static const std::string hex = [] {
        uint8_t signature[kCapacity];
        size_t length = sizeof signature;
        Check(SignMessage(signature, length, kMessage, sizeof kMessage - 1, DefaultPrivateKey,
                          DefaultPrivateKeyLength),
              "the default key signs");
        return platform::HexText(signature, length);
    }();
    return hex;
}

void AsPublicKey(std::string_view key) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
    const bool verifies = VerifySignature(kMessage, sizeof kMessage - 1,
                                          DefaultSignatureHex().c_str(), bytes, key.size());
    const std::string_view defaultPrivate = Bytes(DefaultPrivateKey, DefaultPrivateKeyLength);
    if (verifies) Check(PairsWithTheState(defaultPrivate, key), "a key that verifies pairs");
    // The signature as a file may hold it: any text in place of the hexadecimal digits.
    const std::string asText(key);
    VerifySignature(kMessage, sizeof kMessage - 1, asText.c_str(), DefaultPublicKey,
                    DefaultPublicKeyLength);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view key = fuzz_support::AsText(data, size);
    // Key discovery reads a file only when it is smaller than the buffer.
    if (size < PRIVATE_KEY_CAPACITY) AsPrivateKey(key);
    if (size < PUBLIC_KEY_CAPACITY) AsPublicKey(key);
    return 0;
}
