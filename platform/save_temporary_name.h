#pragma once
// The name of the temporary file a save writes beside its target before it takes the target's
// place (WriteFileAtomically, and the key files of velmora-cfg), on every system. It is short
// whatever the length of the target's name, so that it fits where the target just fits, and the
// same for every save of one target but for tag, so that a save finds and removes what a killed
// one left behind.
#include <string>

namespace platform {

// target: the target's path or name (on Windows in UTF-8, either slash).
std::string SaveTemporaryName(const std::string& target, const std::string& tag);
// Whether name (without directory) is one of target's temporary files.
bool IsSaveTemporaryOf(const std::string& name, const std::string& target);

}  // namespace platform
