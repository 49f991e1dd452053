// sign: a verified file signed again with the key in use, which moves it off the default key.
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/edit_file.h"

namespace velmora_cfg {

int RunSign(const Arguments& arguments) {
    return EditFile(arguments, [](CConfigManager&) { return true; });
}

}  // namespace velmora_cfg
