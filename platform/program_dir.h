#pragma once
#include <string>

namespace platform {
// The directory of the running program with its trailing separator, or "" when it cannot be read.
std::string ProgramDirectory();
// directory ending in the system's path separator (a separator of any kind already there is
// kept); "" stays "".
std::string WithTrailingSeparator(const std::string& directory);
}  // namespace platform
