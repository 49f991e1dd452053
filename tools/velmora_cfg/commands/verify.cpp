// verify: whether a file is one the workstations will take, for a person or, with --json, for a
// script.
#include <cstdio>
#include <string>

#include "config/config_manager.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/document_json.h"
#include "tools/velmora_cfg/formats/terminal_text.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
// Workstations that hold the administrator's public key refuse a file the default key signed,
// though it opens in the console: verify answers for them.
std::string DefaultKeyRefusal(const CConfigManager& document, const KeysInUse& keys) {
    return "signed with " + VerifiedBy(document) + ", not with " +
           DescribeSigner({false, keys.PublicKeyFingerprint()}) +
           ": workstations that hold the administrator's public key refuse it (sign it again "
           "with the administrator's key, or give --allow-default-key to accept it)";
}
}  // namespace

int RunVerify(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    const bool json = arguments.Has("--json");
    const bool allowDefaultKey = arguments.Has("--allow-default-key");
    KeysInUse keys;
    if (!FindPublicKey(arguments, keys)) return kRefused;
    CConfigManager document;
    const bool loaded =
        allowDefaultKey ? LoadVerified(document, path, keys) : LoadAndVerify(document, path, keys);
    if (!loaded) {
        if (json) WriteOutput(RefusedJson(path, RefusalReason(document, keys)));
        return kRefused;
    }
    if (document.IsSignedWithDefaultKey() && !allowDefaultKey) {
        const std::string problem = DefaultKeyRefusal(document, keys);
        Complain(path, problem);
        if (json) WriteOutput(RefusedJson(path, problem, KeyThatVerified(document)));
        std::fflush(stdout);
        return kRefused;
    }
    if (json)
        WriteOutput(VerifiedJson(path, KeyThatVerified(document)));
    else
        std::printf("%s: verified with %s\n", path.c_str(), VerifiedBy(document).c_str());
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

}  // namespace velmora_cfg
