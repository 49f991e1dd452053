// velmora-cfg: keys, checks and scripted edits of signed configuration files, with the
// console's own core operations.
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/replaced_version.h"
#include "keys/key_state.h"
#include "platform/codepage_setting.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {
namespace {

int PrintHelp(const std::string& help) {
    std::fputs(help.c_str(), stdout);
    return kDone;
}

// The code page of configuration files from the settings (and --codepage); a setting that
// cannot be taken is one line on standard error, and false.
bool SetUpCodePage(const std::optional<std::string>& commandLine,
                   platform::CodePageSetting& setting) {
    setting = platform::SetUpDocumentCodePage(commandLine);
    if (setting.problem.empty()) return true;
    Complain("velmora-cfg", setting.problem);
    return false;
}

int RunProgramOption(const std::vector<std::string>& words) {
    const std::string& option = words[0];
    if (option == "--version" && words.size() == 1) {
        platform::CodePageSetting codePage;
        const bool usable = SetUpCodePage(std::nullopt, codePage);
        std::printf("velmora-cfg %s\nconfiguration files in %s\n", VELMORA_VERSION,
                    platform::CodePageSettingText(codePage).c_str());
        return usable ? kDone : kUsage;
    }
    if (option != "--version" && words.size() == 1) return PrintHelp(ProgramHelp());
    if (option == "help" && words.size() == 2) {
        if (const CommandSpec* command = FindCommand(words[1]))
            return PrintHelp(CommandHelp(*command));
        return UsageError("", "unknown command '" + words[1] + "'");
    }
    return UsageError("", "'" + option + "' takes no further words");
}

int RunCommand(const CommandSpec& command, const std::vector<std::string>& words) {
    std::vector<OptionSpec> accepted = command.options;
    accepted.push_back({"--help", nullptr});
    Arguments arguments;
    std::string problem;
    if (!ParseArguments(words, accepted, arguments, problem))
        return UsageError(command.name, problem);
    if (arguments.Has("--help")) return PrintHelp(CommandHelp(command));
    const size_t count = arguments.Operands().size();
    if (count < command.minOperands || count > command.maxOperands)
        return UsageError(command.name, std::string("expects ") + command.operands);
    platform::CodePageSetting codePage;
    if (!SetUpCodePage(arguments.Value("--codepage"), codePage)) return kUsage;
    // Every save keeps the version it replaces in the user's history, as the console's do.
    SetVersionHistory(UserVersionHistory());
    return command.run(arguments);
}

int Run(const std::vector<std::string>& words) {
    if (words.empty()) return UsageError("", "a command is needed");
    const std::string& first = words[0];
    if (first == "--help" || first == "-h" || first == "help" || first == "--version")
        return RunProgramOption(words);
    const CommandSpec* command = FindCommand(first);
    if (!command) return UsageError("", "unknown command '" + first + "'");
    return RunCommand(*command, {words.begin() + 1, words.end()});
}

}  // namespace
}  // namespace velmora_cfg

int main(int argc, char** argv) {
    // Paths and messages are 8-bit text in the user's character set; configuration files are
    // in the workstations' code page (platform/codepage.h).
    std::setlocale(LC_ALL, "");
    const int code = velmora_cfg::Run({argv + 1, argv + argc});
    ForgetPrivateKey();
    return code;
}
