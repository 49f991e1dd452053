#pragma once
// The list of applications that `velmora-cfg import` reads: JSON (an array of applications, or
// an object whose "applications" member is one, as `show --json` prints) or CSV (a header row
// naming the columns, then one application per record). Both are UTF-8. Only the shape is
// checked here; the rules go through the console's own checks when they are added.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora_cfg {

struct ImportEntry {
    std::string where;  // "entry 3 (name)" or "line 5", for a message about the entry
    std::optional<std::wstring> name, type, path, executable, hash, source;
    bool ownershipCheck = false;
    bool recursive = false;
    std::vector<std::wstring> commandLines;
};

// The entries of a list, in order. False with problem naming the place (line and column for
// JSON, the line for CSV, the entry for a member of the wrong kind) otherwise.
bool ReadImportList(std::string_view text, std::vector<ImportEntry>& entries, std::string& problem);

}  // namespace velmora_cfg
