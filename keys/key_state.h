#pragma once
// The administrator's keys in use: one state per process, which key discovery fills and signing
// and verifying read.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "keys/private_key_source.h"
#include "keys/signature.h"

// One per process; written by LoadKeys, read afterwards.
struct KeyState {
    KeyState() = default;
    KeyState(const KeyState&) = default;
    KeyState& operator=(const KeyState&) = default;
    // The private key is wiped before its memory goes back, at the latest when the process ends.
    ~KeyState();

    std::array<uint8_t, PUBLIC_KEY_CAPACITY> publicKey{};
    uint32_t publicKeyLength = 0;
    // The one copy of the administrator's private key in the process: signing reads it here.
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> privateKey{};
    uint32_t privateKeyLength = 0;  // 0: the default private key is used
    std::string KeyLocation;        // directory of the accepted key, with its trailing '/'
    // A key on a hardware token that pairs with the public key: it signs instead of privateKey,
    // which then stays empty.
    std::shared_ptr<PrivateKeySource> tokenKey;
};

KeyState& GetKeyState();

void GetLoadedPrivateKey(const uint8_t*& key, uint32_t& length);

// Puts keys into the key state as key discovery does when it accepts a pair, for a key the
// caller found itself (named on a command line, or a test's), found in location (a directory
// with its trailing separator, or ""). The bytes are raw DER; false, with the state unchanged,
// when either does not fit its buffer.
bool InstallKeys(std::string_view privateKey, std::string_view publicKey,
                 const std::string& location = "");
// Puts a token's key into the key state in place of a private key file, with the public key it
// pairs with; false, state unchanged, when the public key does not fit its buffer.
bool InstallTokenKey(std::shared_ptr<PrivateKeySource> key, std::string_view publicKey);
// The token's key of the key state, or null when none signs.
PrivateKeySource* SigningTokenKey();
// True when the key state holds the administrator's public key but no private key (nor token)
// that pairs with it: a save now is signed with the default key, which workstations holding that
// public key refuse.
bool SigningFallsBackToDefaultKey();
// True when the key state holds the administrator's public key but no private key (nor token)
// that pairs with it: a save now is signed with the default key, which workstations holding that
// public key refuse.
bool SigningFallsBackToDefaultKey();
// Wipes the private key from the key state: from then on the default private key signs.
void ForgetPrivateKey();
// Empties the key state (the private key wiped, the public key and location gone): from then on
// the default pair signs and verifies, as before key discovery.
void ForgetKeys();
std::string GetKeyLocation();
// The fingerprint of the key state's public key: the administrator's key in use ("none" without
// one).
std::string AdministratorKeyFingerprint();
