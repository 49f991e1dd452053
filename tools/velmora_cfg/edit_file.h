#pragma once
// Changing a configuration file, as every command that edits one does it (add-hash, add-path,
// delete, sign): the file is loaded and verified first, and written, signed, only when every
// step succeeded. Each returns the process's exit code, after a message when it is not kDone.
#include <functional>

#include "tools/velmora_cfg/arguments.h"

class CConfigManager;
class CRule;

namespace velmora_cfg {

// The end of a refusal's message: nothing was written.
inline constexpr char kNotChanged[] = "; the file was not changed";

// Loads and verifies the file, applies edit, and saves it signed. The file is written only
// when every step before succeeded; edit says why when it refuses.
int EditFile(const Arguments& arguments, const std::function<bool(CConfigManager&)>& edit);

// The allowed command lines, held as the console's list holds them: at most 512 characters
// each, sorted ignoring case, equal ones in the order given.
int TakeCommandLines(const char* command, const Arguments& arguments, CRule& rule);

// rule as a new application at the end of the file, refused with the console's own message.
int AppendRule(const Arguments& arguments, const CRule& rule);

}  // namespace velmora_cfg
