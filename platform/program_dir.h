#pragma once
#include <string>

namespace platform {
// The directory of the running program with its trailing separator, or "" when it cannot be read.
std::string ProgramDirectory();
// Where an administrator installs the public key for every program on the machine, with its
// trailing separator: /etc/velmora/, or Velmora in Windows' common application data folder.
std::string SystemKeyDirectory();
// The user's own folder for the history of saved versions, with its trailing separator:
// $XDG_STATE_HOME/velmora/history/ (by default ~/.local/state/velmora/history/), or
// Velmora\history\ in the user's local application data folder; "" when the system names none.
// Never beside the documents: their folder is what administrators copy to the workstations.
std::string UserHistoryDirectory();
// directory ending in the system's path separator (a separator of any kind already there is
// kept); "" stays "".
std::string WithTrailingSeparator(const std::string& directory);
}  // namespace platform
