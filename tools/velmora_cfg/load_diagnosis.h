#pragma once
// Why the console refused to open a configuration file, in words, from the document's own
// account of its last load.
#include <optional>
#include <string>

class CConfigManager;

namespace velmora_cfg {

// "is empty", "has no signature line", ...; nothing when only the signature is at fault.
std::optional<std::string> EnvelopeProblem(const CConfigManager& document);

}  // namespace velmora_cfg
