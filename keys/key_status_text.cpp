/*
 * Builds the console's key status line and fingerprint line from the key state and, optionally, a
 * key discovery record. A token key is named before any file location. The record overload changes
 * only the warning's wording, and it does so only when no key was taken but an unusable file was
 * met. Narrow strings are converted with platform::LocaleToWide.
 */
#include "keys/key_status_text.h"

#include "keys/key_fingerprint.h"
#include "keys/key_state.h"
#include "platform/locale_text.h"

std::wstring KeyStatusText(bool privateKeyFound) {
    if (!privateKeyFound) return L" [ WARNING: Private Key not found. Using default key pair ]";
    // Installing a token clears KeyLocation, so the token's description is the only place to name.
    if (const PrivateKeySource* token = SigningTokenKey())
        return L" [ using private key on " + platform::LocaleToWide(token->Description()) + L" ]";
    return L" [ using private key found on " + platform::LocaleToWide(GetKeyLocation()) + L" ]";
}

std::wstring KeyStatusText(const KeyRecord& record) {
    // Only the first unusable key decides between "damaged" and "unreadable".
    if (record.PrivateKeyFound || record.unusableKeys.empty()) {
        return KeyStatusText(record.PrivateKeyFound);
    }
    return record.unusableKeys.front().damaged
               ? L" [ WARNING: Private Key damaged. Using default key pair ]"
               : L" [ WARNING: Private Key unreadable. Using default key pair ]";
}

std::wstring SigningKeyFingerprintText() {
    return L" [ fingerprint " + platform::LocaleToWide(SigningKeyFingerprint()) + L" ]";
}

std::string SigningKeyFingerprint() {
    const KeyState& state = GetKeyState();
    // Both views cover only the stored lengths, not the whole fixed buffers.
    const std::string_view privateKey(reinterpret_cast<const char*>(state.privateKey.data()),
                                      state.privateKeyLength);
    const std::string_view publicKey(reinterpret_cast<const char*>(state.publicKey.data()),
                                     state.publicKeyLength);
    // A token's key never leaves the token: its public half names it.
    return state.tokenKey                ? KeyFingerprint(publicKey).value_or("?")
           : state.privateKeyLength == 0 ? DefaultKeyFingerprint()
                                         : KeyFingerprint(privateKey).value_or("?");
}
