#pragma once
// Writing a new key pair: vm-private.key owner-only (0600), vm-public.key readable (0644).
#include <string>
#include <string_view>

namespace velmora_cfg {

struct KeyPairPaths {
    std::string privateKey;  // DIR/vm-private.key
    std::string publicKey;   // DIR/vm-public.key
};

KeyPairPaths KeyPairPathsIn(const std::string& directory);

// Creates both files exclusively: an existing file (or link) at either path is never
// replaced, and nothing is left behind when either cannot be written. False after a message.
bool CreateKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                        std::string_view publicKey);

// Replaces both files, each atomically (a temporary file renamed over it), or neither: when the
// public key cannot be replaced, the old private key is put back. The private key file is
// owner-only whatever the permissions of the file it replaces. False after a message.
bool ReplaceKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                         std::string_view publicKey);

}  // namespace velmora_cfg
