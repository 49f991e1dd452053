/*
 * Keeps the process's single KeyState in a function-local static and provides functions that fill,
 * read and empty it. The install functions check sizes first and then call ForgetKeys, so nothing
 * of a previous key survives the copy. Private key bytes are wiped over the whole buffer whenever
 * they are forgotten and again in the destructor. The readers return pointers and lengths into the
 * static's buffers, which change on the next install or forget.
 */
#include "keys/key_state.h"

#include <cryptopp/misc.h>

#include <algorithm>

#include "keys/key_fingerprint.h"

KeyState::~KeyState() { CryptoPP::SecureWipeBuffer(privateKey.data(), privateKey.size()); }

KeyState& GetKeyState() {
    // Built on first use and destroyed at process exit, when ~KeyState wipes the private key.
    static KeyState state;
    return state;
}

bool InstallTokenKey(std::shared_ptr<PrivateKeySource> key, std::string_view publicKey) {
    KeyState& state = GetKeyState();
    // The size check comes before ForgetKeys, so a refusal leaves the previous keys in place.
    if (publicKey.size() > state.publicKey.size()) return false;
    // ForgetKeys also clears the private key and KeyLocation, so a token key always comes with
    // privateKeyLength 0 and an empty location.
    ForgetKeys();
    // ForgetKeys zeroed the buffer, so the bytes after the key are zero.
    std::copy(publicKey.begin(), publicKey.end(), state.publicKey.begin());
    state.publicKeyLength = static_cast<uint32_t>(publicKey.size());
    state.tokenKey = std::move(key);
    return true;
}

PrivateKeySource* SigningTokenKey() { return GetKeyState().tokenKey.get(); }

bool SigningFallsBackToDefaultKey() {
    const KeyState& state = GetKeyState();
    // Example: a public key of 270 bytes, privateKeyLength 0 and no token gives true.
    return state.publicKeyLength > 0 && state.privateKeyLength == 0 && !state.tokenKey;
}

bool InstallKeys(std::string_view privateKey, std::string_view publicKey,
                 const std::string& location) {
    KeyState& state = GetKeyState();
    if (privateKey.size() > state.privateKey.size() || publicKey.size() > state.publicKey.size())
        return false;
    ForgetKeys();
    state.KeyLocation = location;
    std::copy(privateKey.begin(), privateKey.end(), state.privateKey.begin());
    state.privateKeyLength = static_cast<uint32_t>(privateKey.size());
    state.publicKey.fill(0);
    std::copy(publicKey.begin(), publicKey.end(), state.publicKey.begin());
    state.publicKeyLength = static_cast<uint32_t>(publicKey.size());
    return true;
}

void ForgetPrivateKey() {
    KeyState& state = GetKeyState();
    // The whole capacity is wiped, not just privateKeyLength bytes, so a shorter new key leaves no
    // tail of an older one.
    CryptoPP::SecureWipeBuffer(state.privateKey.data(), state.privateKey.size());
    state.privateKeyLength = 0;
    state.tokenKey.reset();
}

void ForgetKeys() {
    KeyState& state = GetKeyState();
    ForgetPrivateKey();
    state.publicKey.fill(0);
    state.publicKeyLength = 0;
    state.KeyLocation.clear();
}

void GetLoadedPrivateKey(const uint8_t*& key, uint32_t& length) {
    key = GetKeyState().privateKey.data();
    length = GetKeyState().privateKeyLength;
}

std::string GetKeyLocation() { return GetKeyState().KeyLocation; }

std::string AdministratorKeyFingerprint() {
    const KeyState& state = GetKeyState();
    // The view covers only publicKeyLength bytes; after ForgetKeys it is empty.
    return PublicKeyFingerprintText(
        {reinterpret_cast<const char*>(state.publicKey.data()), state.publicKeyLength});
}
