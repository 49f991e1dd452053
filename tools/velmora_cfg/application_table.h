#pragma once
// A verified document as a table for people: the header, then one block per application.
#include <string>

class CConfigManager;

namespace velmora_cfg {

// Control characters of the file's values are shown as '?', so a file cannot drive the
// terminal it is shown on.
std::string ApplicationTable(CConfigManager& document);

}  // namespace velmora_cfg
