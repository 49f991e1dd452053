#pragma once
// add-hash with more than one executable, or a folder's: see RunAddHashes.
#include "tools/velmora_cfg/arguments.h"

namespace velmora_cfg {

// Whether add-hash was given anything but the one-file form FILE EXE, which keeps its own road.
bool IsAddHashBatch(const Arguments& arguments);
// Adds a hash rule for each executable named and each found under --recursive DIR (ending with
// one of --ext, .exe by default), skipping hashes already present, and saves the file once.
int RunAddHashes(const Arguments& arguments);

}  // namespace velmora_cfg
