#pragma once
// The keys a command verifies and signs with: found exactly as the console finds them at
// start-up, unless --public-key or --private-key names them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/velmora_cfg/arguments.h"

namespace velmora_cfg {

struct KeysInUse {
    std::vector<uint8_t> publicKey;    // the administrator's; empty: none, the default pair is used
    bool publicKeyUnreadable = false;  // a public key file was there but could not be read
    bool privateKeyFound = false;      // the key state holds a private key pairing with publicKey
    std::string privateKeySource;      // where that private key came from

    // The public key's fingerprint, or a word saying there is none to take.
    std::string PublicKeyFingerprint() const;
};

// The administrator's public key from --public-key PATH, else beside the program or in
// /etc/velmora/. False after a message when PATH is not a public key. A key file found there
// that cannot be read is named on standard error, with the reason, and passed over.
bool FindPublicKey(const Arguments& arguments, KeysInUse& keys);

// The public key as above, and the private key from --private-key PATH, which must pair with
// it, else the console's key discovery. False after a message when a named key is unusable.
bool FindSigningKeys(const Arguments& arguments, KeysInUse& keys);

// Reads a key file by the console's rule for key files: it must be smaller than the buffer
// (capacity) the key goes into. False after a message naming the file and the problem; kind
// ("public key") says what the file should hold.
bool ReadKeyFile(const std::string& path, const char* kind, size_t capacity, std::string& bytes);

}  // namespace velmora_cfg
