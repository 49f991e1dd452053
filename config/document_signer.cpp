/*
 * Names the key behind a loaded document's signature, or behind the next save, as a default flag
 * and a fingerprint. DiffDocuments compares two of these, and DescribeSigner words one for
 * messages.
 */
#include "config/document_signer.h"

#include <string_view>

#include "config/config_manager.h"
#include "keys/key_fingerprint.h"
#include "keys/key_state.h"

namespace {
DocumentSigner DefaultSigner() { return {true, DefaultKeyFingerprint()}; }

DocumentSigner AdministratorSigner(std::string_view publicKey) {
    return {false, PublicKeyFingerprintText(publicKey)};
}
}  // namespace

DocumentSigner SignerOf(const CConfigManager& document) {
    if (!document.IsSignedWithAdministratorKey()) return DefaultSigner();
    const std::vector<uint8_t>& key = document.AdministratorPublicKey();
    // The stored public key bytes are passed as a text view over the vector, so the fingerprint is
    // taken from exactly those bytes.
    return AdministratorSigner({reinterpret_cast<const char*>(key.data()), key.size()});
}

DocumentSigner SigningKeyInUse() {
    const KeyState& state = GetKeyState();
    // Having no public key in the key state and falling back at signing both give the default
    // signer.
    if (state.publicKeyLength == 0 || SigningFallsBackToDefaultKey()) return DefaultSigner();
    return {false, AdministratorKeyFingerprint()};
}

std::string DescribeSigner(const DocumentSigner& signer) {
    return std::string(signer.isDefault ? "the default key" : "the administrator's key") +
           " (fingerprint " + signer.fingerprint + ")";
}
