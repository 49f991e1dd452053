// Commands about keys: keygen, fingerprint.
#include <cryptopp/filters.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>

#include <cstdio>
#include <string>

#include "keys/signature.h"
#include "tools/velmora_cfg/commands.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/key_fingerprint.h"
#include "tools/velmora_cfg/key_pair_files.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
constexpr unsigned kModulusBits = 2048;
constexpr long kPublicExponent = 17;  // as the default pair, so the DER public key has 268 bytes

// A new pair as raw DER PKCS #1. The private key stays in wiped memory throughout.
struct NewKeyPair {
    CryptoPP::SecByteBlock privateKey{PRIVATE_KEY_CAPACITY};
    size_t privateKeyLength = 0;
    std::string publicKey;

    std::string_view PrivateKey() const {
        return {reinterpret_cast<const char*>(privateKey.data()), privateKeyLength};
    }
};

bool GenerateKeyPair(NewKeyPair& pair) {
    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::InvertibleRSAFunction key;
    key.Initialize(random, kModulusBits, kPublicExponent);
    if (!key.Validate(random, 3)) return false;

    CryptoPP::ArraySink privateSink(pair.privateKey.data(), pair.privateKey.size());
    key.DEREncodePrivateKey(privateSink);
    pair.privateKeyLength = static_cast<size_t>(privateSink.TotalPutLength());
    CryptoPP::StringSink publicSink(pair.publicKey);
    CryptoPP::RSAFunction(key).DEREncodePublicKey(publicSink);
    // The console reads a key file only when it is smaller than its buffer.
    return pair.privateKeyLength < PRIVATE_KEY_CAPACITY &&
           pair.publicKey.size() < PUBLIC_KEY_CAPACITY;
}
}  // namespace

int RunKeygen(const Arguments& arguments) {
    const KeyPairPaths paths = KeyPairPathsIn(arguments.Operand(0));
    NewKeyPair pair;
    if (!GenerateKeyPair(pair)) {
        Complain(paths.privateKey, "key generation failed; nothing was written");
        return kRefused;
    }
    // The pair must pass the very check the console makes before it signs with a key.
    if (!PassesKeyPairCheck(pair.publicKey, pair.PrivateKey())) {
        Complain(paths.privateKey,
                 "the new key pair failed the key pair check; nothing was written");
        return kRefused;
    }
    const bool written = arguments.Has("--force")
                             ? ReplaceKeyPairFiles(paths, pair.PrivateKey(), pair.publicKey)
                             : CreateKeyPairFiles(paths, pair.PrivateKey(), pair.publicKey);
    if (!written) return kRefused;
    std::printf("%s: private key written, readable by its owner only\n", paths.privateKey.c_str());
    std::printf("%s: public key written, fingerprint %s\n", paths.publicKey.c_str(),
                KeyFingerprint(pair.publicKey).value_or("?").c_str());
    return kDone;
}

int RunFingerprint(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    std::string bytes;
    if (!ReadKeyFile(path, "key", PRIVATE_KEY_CAPACITY, bytes)) return kRefused;
    const std::optional<std::string> fingerprint = KeyFingerprint(bytes);
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    if (!fingerprint) {
        Complain(path, "not a key: a raw DER PKCS #1 RSAPublicKey or RSAPrivateKey is expected");
        return kRefused;
    }
    std::printf("%s\n", fingerprint->c_str());
    return kDone;
}

}  // namespace velmora_cfg
