#pragma once
// A rule's parts as a command gives them, through the checks the console's rule editor makes:
// its command lines and its path. add-hash, add-path and import share them, so that a rule
// that one refuses the others refuse too.
#include <optional>
#include <string>
#include <vector>

class CRule;

namespace velmora_cfg {

// The console's message for a command line over 512 characters (UTF-16 units), or nothing when
// none is; an empty command line is for the caller to refuse in its own words.
std::optional<std::string> CommandLinesProblem(const std::vector<std::wstring>& lines);

// Adds the command lines as the console's list holds them: sorted ignoring case, equal ones in
// the order given.
void AddSortedCommandLines(std::vector<std::wstring> lines, CRule& rule);

// The console's path check on path (its questions answered Yes when answerYes, else No; its
// messages name subject), then the path and its options into rule, encoded. False when the
// check refuses the path.
bool TakeCheckedPath(std::wstring path, bool ownershipCheck, bool recursive, bool answerYes,
                     const std::string& subject, CRule& rule);

}  // namespace velmora_cfg
