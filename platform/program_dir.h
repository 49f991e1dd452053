#pragma once
#include <string>

namespace platform {
// The directory of the running program with its trailing '/', or "" when it cannot be read.
std::string ProgramDirectory();
}  // namespace platform
