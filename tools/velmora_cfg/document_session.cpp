/*
 * Gives each command the console's way of loading and saving a file: a load sets the
 * administrator's public key and reads through OpenDocument, a refusal is explained from the
 * document's last load result, an edit is checked by MaySignAgain, and SaveSigned writes and
 * reports the signer. Refusals and warnings go to standard error through Complain, one line per
 * file; success lines go to standard output. Most edits run in that order on one CConfigManager:
 * load, check, change, save.
 */
#include "tools/velmora_cfg/document_session.h"

#include <cstdio>

#include "config/config_manager.h"
#include "config/load_refusal.h"
#include "config/open_document.h"
#include "keys/key_fingerprint.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

namespace {
std::string AdministratorsKey(const KeysInUse& keys) {
    return DescribeSigner({false, keys.PublicKeyFingerprint()});
}

// A view over the key bytes without copying them; it is valid only while keys.publicKey lives and
// is not changed.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

bool LoadAndVerify(CConfigManager& document, const std::string& path, const KeysInUse& keys,
                   const std::string& consequence) {
    // Set before ReadInto so the read verifies against this key.
    document.SetAdministratorPublicKey(keys.publicKey);
    if (OpenDocument::ReadInto(document, path)) return true;
    // The consequence follows the reason directly, so callers pass text that starts with its own
    // "; ", as in "<reason>; the file was not changed".
    Complain(path, RefusalReason(document, keys) + consequence);
    return false;
}

bool LoadVerified(CConfigManager& document, const std::string& path, const KeysInUse& keys,
                  const std::string& consequence) {
    if (!LoadAndVerify(document, path, keys, consequence)) return false;
    // Only a warning: the file still counts as loaded and true is returned.
    if (document.IsSignedWithDefaultKey())
        Complain(path, platform::WideToLocale(SignedWithDefaultKeyMessage()));
    return true;
}

std::string RefusalReason(const CConfigManager& document, const KeysInUse& keys) {
    // Reads the document's last load result, so it is meaningful only after a load of this same
    // document; publicKeyUnreadable lets the reason tell an unreadable key file from a refused
    // signature.
    return LoadRefusalReason(document.LastLoadResult(), AsText(keys.publicKey),
                             keys.publicKeyUnreadable);
}

VerifyingKey KeyThatVerified(const CConfigManager& document) { return SignerOf(document); }

std::string VerifiedBy(const CConfigManager& document) {
    return DescribeSigner(SignerOf(document));
}

bool MaySignAgain(const CConfigManager& document, const std::string& path, const KeysInUse& keys) {
    // Signing again is refused only when the file carries the administrator's signature and no
    // private key was found; a default-signed file may always be signed again.
    if (!document.IsSignedWithAdministratorKey() || keys.privateKeyFound) return true;
    Complain(path,
             "is signed with " + AdministratorsKey(keys) +
                 ", but no private key that pairs with it was found; signing it with the default "
                 "key would make workstations refuse it. Give --private-key, or put "
                 "vm-private.key where the console finds it. The file was not changed.");
    return false;
}

void WarnOfHistory(const SaveResult& saved) {
    // An empty historyProblem means the replaced version was kept; otherwise the save stands and
    // only a warning is given.
    if (!saved.historyProblem.empty())
        Complain(saved.path, "warning: the history did not keep the version this save replaced (" +
                                 saved.historyProblem + "); the save went on");
}

bool SaveSigned(CConfigManager& document, const std::string& path, const KeysInUse& keys) {
    // Failures are reported under saved.path, the file the save actually failed on.
    const SaveResult saved = document.SaveToFile(path);
    if (!saved.ok()) {
        Complain(saved.path, SaveFailureReason(saved));
        return false;
    }
    std::printf("%s: done.\n", path.c_str());
    WarnOfHistory(saved);
    // Which key signed decides between a warning on standard error and a confirmation on standard
    // output.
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
