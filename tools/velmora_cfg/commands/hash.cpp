// hash: a file's hash as a hash rule stores it.
#include <cstdio>
#include <string>

#include "config/rule.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

// The path is converted from the locale's encoding to wide text before hashing; on failure the
// rule's own reason is passed on and the exit code is kRefused.
int RunHash(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    CRule rule;
    if (!rule.ComputeHash(platform::LocaleToWide(path))) {
        Complain(path, "could not calculate the file hash: the file cannot be read: " +
                           rule.HashProblem());
        return kRefused;
    }
    std::printf("%s\n", rule.GetHashText().c_str());
    return kDone;
}

}  // namespace velmora_cfg
