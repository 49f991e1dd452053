#pragma once
#include <string>

namespace velmora_cfg {

// Why a file that should be read whole cannot be opened: "cannot be read: <system's reason>",
// or that it is a directory or not a regular file.
std::string WhyUnreadable(const std::string& path);

}  // namespace velmora_cfg
