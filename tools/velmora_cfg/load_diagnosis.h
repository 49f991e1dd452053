#pragma once
// Why the console would refuse to open a configuration file. Found with the core's own reader
// and line parser, and only to explain a refusal: whether a file loads is always the core's
// LoadFromFile verdict.
#include <optional>
#include <string>

namespace velmora_cfg {

// "is empty", "has no signature line", ...; nothing when the file reads and its envelope is
// well formed, so that only its signature can be at fault.
std::optional<std::string> EnvelopeProblem(const std::string& path);

}  // namespace velmora_cfg
