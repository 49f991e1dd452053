// restore: a version from the history written back exactly as it was, with its own signature.
#include <cstdio>
#include <optional>
#include <string>

#include "config/config_manager.h"
#include "config/document_file.h"
#include "config/replaced_version.h"
#include "config/version_history.h"
#include "platform/file_lock.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

int RunRestore(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    const std::string& asked = arguments.Operand(1);
    // Without --to the version goes back over path itself; with --to it is written elsewhere, but
    // it is still looked up in path's history.
    const std::string target = arguments.Value("--to").value_or(path);
    const VersionHistory* history = CurrentVersionHistory();
    if (!history) {
        Complain(path, "there is no history: the system names no folder for it (set HOME)");
        return kRefused;
    }
    // The version is found by what was asked; later steps and messages use its id.
    const std::optional<KeptVersion> version = history->FindVersion(path, asked);
    if (!version) {
        Complain(path, "has no version " + asked + " in the history (velmora-cfg history lists " +
                           "them); nothing was written");
        return kRefused;
    }
    std::string bytes;
    if (const platform::ReadResult read = history->ReadVersion(path, version->id, bytes);
        !read.ok()) {
        Complain(path, "version " + version->id + " cannot be read: " + read.reason +
                           "; nothing was written");
        return kRefused;
    }
    // The stored bytes are verified as they are and written unchanged below, so the restored file
    // keeps the signature it had rather than being signed again.
    KeysInUse keys;
    if (!FindPublicKey(arguments, keys)) return kRefused;
    CConfigManager restored;
    restored.SetAdministratorPublicKey(keys.publicKey);
    if (!restored.ParseAndVerify(bytes)) {
        Complain(path, "version " + version->id + ": " + RefusalReason(restored, keys) +
                           "; nothing was written");
        return kRefused;
    }
    // As an edit: a script editing the target meanwhile waits, and is not written over.
    const platform::EditLock lock = platform::EditLock::Take(target);
    const SaveResult saved = WriteKeepingHistory(restored, target, bytes);
    if (!saved.ok()) {
        Complain(saved.path, SaveFailureReason(saved));
        return kRefused;
    }
    std::printf("%s: version %s restored, verified with %s\n", target.c_str(), version->id.c_str(),
                VerifiedBy(restored).c_str());
    WarnOfHistory(saved);
    // Warned only when an administrator's public key is in use; without one the default key is all
    // there is.
    if (restored.IsSignedWithDefaultKey() && !keys.publicKey.empty())
        Complain(target,
                 "warning: signed with the default key; workstations that hold the "
                 "administrator's public key refuse it (velmora-cfg sign signs it again)");
    // The file is already written, but a failed flush of the report still makes the command fail.
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

}  // namespace velmora_cfg
