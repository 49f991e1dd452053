#pragma once
// The path add-path gives its rule: typed (the PATH operand), or the Windows path of a file
// picked on a Windows volume mounted on this desktop (--from-file, with --drive).
#include <string>

#include "tools/velmora_cfg/arguments.h"

namespace velmora_cfg {

// kDone with path set; otherwise the exit code, after a message saying why (a path of this
// desktop's own file systems is refused with the reason).
int TakeRulePath(const Arguments& arguments, std::wstring& path);

}  // namespace velmora_cfg
