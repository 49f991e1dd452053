#pragma once
#include <string>

namespace platform {
// The directory of the running program with its trailing separator, or "" when it cannot be read.
std::string ProgramDirectory();
// Where an administrator installs the public key for every program on the machine, with its
// trailing separator: /etc/velmora/, or Velmora in Windows' common application data folder.
std::string SystemKeyDirectory();
// directory ending in the system's path separator (a separator of any kind already there is
// kept); "" stays "".
std::string WithTrailingSeparator(const std::string& directory);
}  // namespace platform
