#pragma once
// A verified document as a table for people: the header, then one block per application.
#include <cstdint>
#include <string>
#include <vector>

class CConfigManager;

namespace velmora_cfg {

// Control characters of the file's values are shown as '?', so a file cannot drive the
// terminal it is shown on. The text is in the locale's character set, decoded from the
// documents' code page.
std::string ApplicationTable(CConfigManager& document);
// The same table with only the applications numbered in only (ascending).
std::string ApplicationTable(CConfigManager& document, const std::vector<int32_t>& only);

}  // namespace velmora_cfg
