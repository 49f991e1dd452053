#pragma once
// The table of velmora-cfg's commands: the name, words and help of each, and its Run... function
// (in commands/, one file per command). Each returns the process's exit code.
#include <string>
#include <vector>

#include "tools/velmora_cfg/arguments.h"

namespace velmora_cfg {

enum ExitCode : int {
    kDone = 0,     // the command did what was asked
    kRefused = 1,  // refused or failed; a message on standard error says why
    kUsage = 2,    // wrong usage; nothing was done
};

struct CommandSpec {
    const char* name;
    const char* operands;  // as shown in the usage line: "FILE EXE"
    size_t minOperands;
    size_t maxOperands;
    std::vector<OptionSpec> options;  // besides --help, which every command takes
    const char* summary;              // one line for the program's help
    const char* details;              // the command's help below its usage line
    int (*run)(const Arguments&);
};

const std::vector<CommandSpec>& Commands();
const CommandSpec* FindCommand(const std::string& name);
std::string ProgramHelp();
std::string CommandHelp(const CommandSpec& command);
// Says on standard error what is wrong with the command's words; returns kUsage.
int UsageError(const std::string& command, const std::string& problem);

int RunKeygen(const Arguments& arguments);
int RunFingerprint(const Arguments& arguments);
int RunVerify(const Arguments& arguments);
int RunShow(const Arguments& arguments);
int RunLint(const Arguments& arguments);
int RunDiff(const Arguments& arguments);
int RunHash(const Arguments& arguments);
int RunNew(const Arguments& arguments);
int RunAddHash(const Arguments& arguments);
int RunAddPath(const Arguments& arguments);
int RunDelete(const Arguments& arguments);
int RunSign(const Arguments& arguments);
int RunImport(const Arguments& arguments);
int RunHistory(const Arguments& arguments);
int RunRestore(const Arguments& arguments);

}  // namespace velmora_cfg
