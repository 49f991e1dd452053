// velmora-cfg: keys, checks and scripted edits of signed configuration files, with the
// console's own core operations.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "keys/key_state.h"
#include "tools/velmora_cfg/commands.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {
namespace {

int PrintHelp(const std::string& help) {
    std::fputs(help.c_str(), stdout);
    return kDone;
}

int RunProgramOption(const std::vector<std::string>& words) {
    const std::string& option = words[0];
    if (option == "--version" && words.size() == 1) {
        std::printf("velmora-cfg %s\n", VELMORA_VERSION);
        return kDone;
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
    // Files and paths are 8-bit text in the user's character set, as in the console.
    std::setlocale(LC_ALL, "");
    const int code = velmora_cfg::Run({argv + 1, argv + argc});
    ForgetPrivateKey();
    return code;
}
