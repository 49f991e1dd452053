#pragma once
// How a lint finding reads, wherever the tool reports one (lint, import).
#include <string>

struct LintFinding;

namespace velmora_cfg {

// "FILE: application 3 (name): error [duplicate-hash]: advice", without a line break, in the
// locale's character set.
std::string FindingLine(const std::string& path, const LintFinding& finding);

}  // namespace velmora_cfg
