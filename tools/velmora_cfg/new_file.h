#pragma once
// Claiming the name of a configuration file about to be created.
#include <string>

namespace velmora_cfg {

// Creates path empty, so that a file made meanwhile by someone else is not replaced. False
// after a message when it exists already or cannot be created.
bool ReserveNewFile(const std::string& path);
// Removes the empty file ReserveNewFile made, when the save meant to fill it failed.
void ReleaseNewFile(const std::string& path);

}  // namespace velmora_cfg
