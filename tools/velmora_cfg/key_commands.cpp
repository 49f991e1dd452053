// Commands about keys: keygen, fingerprint.
#include <cryptopp/misc.h>

#include <cstdio>
#include <string>

#include "keys/key_fingerprint.h"
#include "keys/key_generation.h"
#include "keys/key_pair_check.h"
#include "keys/signature.h"
#include "tools/velmora_cfg/commands.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/key_pair_files.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/token_options.h"

namespace velmora_cfg {

int RunKeygen(const Arguments& arguments) {
    if (NamesToken(arguments)) return RunKeygenOnToken(arguments);
    // Without a token, the key pair files go into the directory given as the first operand.
    const KeyPairPaths paths = KeyPairPathsIn(arguments.Operand(0));
    NewKeyPair pair;
    // Nothing has touched the disk yet, so a failure here leaves no files behind.
    if (!pair.Generate()) {
        Complain(paths.privateKey, "key generation failed; nothing was written");
        return kRefused;
    }
    // The pair must pass the very check the console makes before it signs with a key.
    if (!KeysPair(pair.PrivateKey(), pair.PublicKey())) {
        Complain(paths.privateKey,
                 "the new key pair failed the key pair check; nothing was written");
        return kRefused;
    }
    // Without --force, existing key files make the command fail; with it, the old pair is
    // replaced.
    const bool written = arguments.Has("--force")
                             ? ReplaceKeyPairFiles(paths, pair.PrivateKey(), pair.PublicKey())
                             : CreateKeyPairFiles(paths, pair.PrivateKey(), pair.PublicKey());
    if (!written) return kRefused;
    std::printf("%s: private key written, readable by its owner only\n", paths.privateKey.c_str());
    std::printf("%s: public key written, fingerprint %s\n", paths.publicKey.c_str(),
                KeyFingerprint(pair.PublicKey()).value_or("?").c_str());
    return kDone;
}

int RunFingerprint(const Arguments& arguments) {
    // Exactly one of the two must be given: a token with a KEYFILE, or neither, is a usage error.
    if (NamesToken(arguments) != arguments.Operands().empty())
        return UsageError("fingerprint", "give either KEYFILE or a token");
    if (NamesToken(arguments)) return RunFingerprintOnToken(arguments);
    const std::string& path = arguments.Operand(0);
    std::string bytes;
    // The file may hold a private key, so its size is bounded by the private key capacity and its
    // bytes are wiped after use.
    if (!ReadKeyFile(path, "key", PRIVATE_KEY_CAPACITY, bytes)) return kRefused;
    const std::optional<std::string> fingerprint = KeyFingerprint(bytes);
    // Wiped before the result is checked, so the bytes are cleared on both paths.
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    if (!fingerprint) {
        Complain(path, "not a key: a raw DER PKCS #1 RSAPublicKey or RSAPrivateKey is expected");
        return kRefused;
    }
    std::printf("%s\n", fingerprint->c_str());
    return kDone;
}

}  // namespace velmora_cfg
