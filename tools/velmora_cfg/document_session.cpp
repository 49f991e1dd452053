#include "tools/velmora_cfg/document_session.h"

#include <cstdio>

#include "config/config_manager.h"
#include "keys/key_fingerprint.h"
#include "platform/codepage.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/load_diagnosis.h"

namespace velmora_cfg {

namespace {
std::string AdministratorsKey(const KeysInUse& keys) {
    return "the administrator's key (fingerprint " + keys.PublicKeyFingerprint() + ")";
}

std::string SignatureProblem(const KeysInUse& keys) {
    if (keys.publicKey.empty() && keys.publicKeyUnreadable)
        return "signature does not verify with the default key (the administrator's public key "
               "could not be read)";
    if (keys.publicKey.empty())
        return "signature does not verify with the default key (no administrator's public key "
               "was found)";
    return "signature does not verify with " + AdministratorsKey(keys) +
           " nor with the default key";
}
}  // namespace

bool LoadVerified(CConfigManager& document, const std::string& path, const KeysInUse& keys,
                  const std::string& consequence) {
    document.SetFileName(path);
    document.SetAdministratorPublicKey(keys.publicKey);
    if (document.LoadFromFile()) {
        if (document.IsSignedWithDefaultKey())
            Complain(path, platform::WideToAnsi(kSignedWithDefaultKeyMessage));
        return true;
    }
    Complain(path, RefusalReason(document, keys) + consequence);
    return false;
}

std::string RefusalReason(const CConfigManager& document, const KeysInUse& keys) {
    return EnvelopeProblem(document).value_or(SignatureProblem(keys));
}

VerifyingKey KeyThatVerified(const CConfigManager& document, const KeysInUse& keys) {
    if (document.IsSignedWithDefaultKey() || document.IsDefaultPublicKeyInUse())
        return {true, DefaultKeyFingerprint()};
    return {false, keys.PublicKeyFingerprint()};
}

std::string VerifiedBy(const CConfigManager& document, const KeysInUse& keys) {
    const VerifyingKey key = KeyThatVerified(document, keys);
    if (key.isDefault) return "the default key (fingerprint " + key.fingerprint + ")";
    return AdministratorsKey(keys);
}

bool MaySignAgain(const CConfigManager& document, const std::string& path, const KeysInUse& keys) {
    const bool signedByAdministrator =
        !document.IsSignedWithDefaultKey() && !document.IsDefaultPublicKeyInUse();
    if (!signedByAdministrator || keys.privateKeyFound) return true;
    Complain(path,
             "is signed with " + AdministratorsKey(keys) +
                 ", but no private key that pairs with it was found; signing it with the default "
                 "key would make workstations refuse it. Give --private-key, or put "
                 "vm-private.key where the console finds it. The file was not changed.");
    return false;
}

bool SaveSigned(CConfigManager& document, const std::string& path, const KeysInUse& keys) {
    if (const SaveOutcome saved = document.SaveToFile(path); !saved) {
        // The console's box says only "Could not save file." where the system gave a reason.
        Complain(saved.path, saved.problem == SaveOutcome::NotSigned
                                 ? platform::WideToAnsi(SaveFailureMessage(saved))
                                 : "Could not save file: " + saved.reason);
        return false;
    }
    std::printf("%s: done.\n", path.c_str());
    if (document.IsDefaultPrivateKeyInUse()) {
        Complain(path,
                 "warning: signed with the default key; workstations accept only files signed "
                 "with the administrator's key (give --private-key, or put vm-private.key where "
                 "the console finds it)");
    } else {
        std::printf("%s: signed with %s, private key %s\n", path.c_str(),
                    AdministratorsKey(keys).c_str(), keys.privateKeySource.c_str());
    }
    return true;
}

}  // namespace velmora_cfg
