// new: a new, empty configuration, signed.
#include <string>

#include "config/config_manager.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/new_file.h"

namespace velmora_cfg {

int RunNew(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindSigningKeys(arguments, keys)) return kRefused;
    const bool reserved = !arguments.Has("--force");
    if (reserved && !ReserveNewFile(path)) return kRefused;
    CConfigManager document;
    document.InitNewDocument();
    if (SaveSigned(document, path, keys)) return kDone;
    if (reserved) ReleaseNewFile(path);  // still the empty file claimed above: the save is atomic
    return kRefused;
}

}  // namespace velmora_cfg
