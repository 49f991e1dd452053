// delete: one application out, the later ones renumbered as the console does.
#include <charconv>
#include <cstdint>
#include <string>

#include "config/config_manager.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/edit_file.h"

namespace velmora_cfg {

namespace {
// An application number: decimal digits only, 1 to the largest count a file can hold.
bool ParseApplicationNumber(const std::string& text, int32_t& number) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 1;
}
}  // namespace

int RunDelete(const Arguments& arguments) {
    int32_t app = 0;
    if (!ParseApplicationNumber(arguments.Operand(1), app))
        return UsageError("delete", "N must be an application number (1, 2, ...), not '" +
                                        arguments.Operand(1) + "'");
    return EditFile(arguments, [&](CConfigManager& document) {
        if (document.DeleteApplication(app)) return true;
        Complain(arguments.Operand(0), "has no application " + std::to_string(app) + " (it has " +
                                           std::to_string(document.GetApplicationCount()) + ")" +
                                           kNotChanged);
        return false;
    });
}

}  // namespace velmora_cfg
