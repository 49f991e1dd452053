// keygen: a new key pair in files, or on a hardware token with the public key in a file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "keys/key_fingerprint.h"
#include "keys/key_generation.h"
#include "keys/key_pair_check.h"
#include "keys/token/token_key.h"
#include "platform/file_io.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/key_pair_files.h"
#include "tools/velmora_cfg/token_options.h"

namespace velmora_cfg {

namespace {
// The private key is made on the token and never leaves it; DIR receives the public key only.
int RunKeygenOnToken(const Arguments& arguments) {
    const std::string publicKeyPath = KeyPairPathsIn(arguments.Operand(0)).publicKey;
    if (!arguments.Has(kTokenOption)) {
        Complain(publicKeyPath, "give --token LABEL: the token to make the key pair on");
        return kRefused;
    }
    std::error_code error;
    // Checked before the token makes a key that no public key file would then name.
    if (!arguments.Has("--force") && std::filesystem::exists(publicKeyPath, error)) {
        Complain(publicKeyPath, "exists already; it is never replaced without --force");
        return kRefused;
    }
    TokenQuery query;
    if (!TokenQueryOf(arguments, query)) return kRefused;
    UsePinSourceOf(arguments);
    const TokenKeyGeneration generated = GenerateTokenKeyPair(query);
    if (generated.publicKey.empty()) {
        Complain(publicKeyPath, generated.problem + "; nothing was written");
        return kRefused;
    }
    const platform::WriteResult written =
        platform::WriteFileAtomically(publicKeyPath, generated.publicKey);
    if (!written.ok()) {
        Complain(publicKeyPath, "cannot write the key file: " + written.reason +
                                    " (the key pair stays on the token)");
        return kRefused;
    }
    const std::string fingerprint = KeyFingerprint(generated.publicKey).value_or("?");
    std::printf("token \"%s\": private key made on the token; it cannot leave it\n",
                query.label.c_str());
    std::printf("%s: public key written, fingerprint %s\n", publicKeyPath.c_str(),
                fingerprint.c_str());
    return kDone;
}
}  // namespace

int RunKeygen(const Arguments& arguments) {
    if (NamesToken(arguments)) return RunKeygenOnToken(arguments);
    const KeyPairPaths paths = KeyPairPathsIn(arguments.Operand(0));
    NewKeyPair pair;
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
    const bool written = arguments.Has("--force")
                             ? ReplaceKeyPairFiles(paths, pair.PrivateKey(), pair.PublicKey())
                             : CreateKeyPairFiles(paths, pair.PrivateKey(), pair.PublicKey());
    if (!written) return kRefused;
    std::printf("%s: private key written, readable by its owner only\n", paths.privateKey.c_str());
    std::printf("%s: public key written, fingerprint %s\n", paths.publicKey.c_str(),
                KeyFingerprint(pair.PublicKey()).value_or("?").c_str());
    return kDone;
}

}  // namespace velmora_cfg
