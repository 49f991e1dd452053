#pragma once
// The name of a temporary file that a save writes beside its target before it takes the
// target's place (WriteFileAtomically). It is short whatever the length of the target's name,
// and the same for every save of one target but for tag, so that a save finds and removes what
// a killed one left behind.
#include <string>

namespace platform {

std::string SaveTemporaryName(const std::string& target, const std::string& tag);
// Whether name (without directory) is one of target's temporary files.
bool IsSaveTemporaryOf(const std::string& name, const std::string& target);

}  // namespace platform
