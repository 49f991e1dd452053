/*
 * Chooses the keys the document signs and verifies with. Each function first clears its ready
 * flag, its default flag and its key, and sets ready only at its end.
 */
#include "config/config_manager.h"
#include "keys/default_key.h"
#include "keys/key_state.h"
#include "platform/trace.h"

void CConfigManager::SelectSigningKey() {
    privateKeyReady_ = false;
    defaultPrivateKeyInUse_ = false;
    signingKey_ = {};
    const uint8_t* key = nullptr;
    uint32_t length = 0;
    GetLoadedPrivateKey(key, length);
    // Loaded key bytes win over a token. The signing token is used only when no bytes are loaded,
    // and the built-in default only when there is neither.
    if (length == 0 && SigningTokenKey() != nullptr) {
        // The token's key signs: no key bytes in memory, and not the default key.
    } else if (length == 0) {
        Trace("Info: using default private key");
        signingKey_ = {DefaultPrivateKey, DefaultPrivateKeyLength};
        defaultPrivateKeyInUse_ = true;
    } else {
        signingKey_ = {key, length};
    }
    privateKeyReady_ = true;
}

void CConfigManager::SelectVerifyingKey() {
    publicKeyReady_ = false;
    defaultPublicKeyInUse_ = false;
    verifyingKey_.clear();
    // An empty administrator key means the built-in default public key verifies.
    if (adminPublicKey_.empty()) {
        Trace("Info: using default public key");
        verifyingKey_.assign(DefaultPublicKey, DefaultPublicKey + DefaultPublicKeyLength);
        defaultPublicKeyInUse_ = true;
    } else {
        verifyingKey_ = adminPublicKey_;
    }
    publicKeyReady_ = true;
}
