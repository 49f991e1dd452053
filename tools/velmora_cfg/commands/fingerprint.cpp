// fingerprint: the fingerprint of a key file's key, or of a token's.
#include <cryptopp/misc.h>

#include <cstdio>
#include <optional>
#include <string>

#include "keys/key_fingerprint.h"
#include "keys/signature.h"
#include "keys/token/token_key.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/token_options.h"

namespace velmora_cfg {

namespace {
// The public key of the token's key that the token options find.
int RunFingerprintOnToken(const Arguments& arguments) {
    // When no key is found, each problem the search gathered is reported on its own line.
    TokenQuery query;
    if (!TokenQueryOf(arguments, query)) return kRefused;
    const TokenSearch search = FindTokenKey(query);
    if (!search.key) {
        for (const std::string& problem : search.problems) Complain("velmora-cfg", problem);
        return kRefused;
    }
    // A "?" is printed when no fingerprint can be made from the token's public key, and the exit
    // code is still kDone.
    std::printf("%s\n", KeyFingerprint(search.key->PublicKey()).value_or("?").c_str());
    return kDone;
}
}  // namespace

int RunFingerprint(const Arguments& arguments) {
    // True when both or neither are given: exactly one of the two is allowed.
    if (NamesToken(arguments) != arguments.Operands().empty())
        return UsageError("fingerprint", "give either KEYFILE or a token");
    if (NamesToken(arguments)) return RunFingerprintOnToken(arguments);
    const std::string& path = arguments.Operand(0);
    std::string bytes;
    // The read is bounded by PRIVATE_KEY_CAPACITY.
    if (!ReadKeyFile(path, "key", PRIVATE_KEY_CAPACITY, bytes)) return kRefused;
    const std::optional<std::string> fingerprint = KeyFingerprint(bytes);
    // The bytes are wiped right after the fingerprint is taken and before any return, since the
    // file may hold a private key.
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    if (!fingerprint) {
        Complain(path, "not a key: a raw DER PKCS #1 RSAPublicKey or RSAPrivateKey is expected");
        return kRefused;
    }
    std::printf("%s\n", fingerprint->c_str());
    return kDone;
}

}  // namespace velmora_cfg
