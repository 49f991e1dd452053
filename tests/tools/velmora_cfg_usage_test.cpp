// velmora-cfg's conventions: help, version, and wrong usage answered with exit code 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using tool_testing::RunTool;

namespace {

// A command counts as listed in the top-level help only with two blanks before its name and one
// after, so a name that merely appears inside another word or sentence does not pass. Each listed
// command must also answer its own --help with exit code 0, a usage line that starts with its
// name, and its exit codes.
TEST(VelmoraCfgUsage, HelpAndVersionAnswerOnStandardOutput) {
    const auto help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("Exit codes: 0 done, 1 refused or failed"));
    for (const char* command : {"keygen", "fingerprint", "verify", "show", "new", "add-hash",
                                "add-path", "delete", "sign", "hash"}) {
        EXPECT_THAT(help.out, HasSubstr(std::string("  ") + command + " ")) << command;
        const auto commandHelp = RunTool({command, "--help"});
        EXPECT_EQ(commandHelp.exitCode, 0) << command;
        EXPECT_THAT(commandHelp.out, HasSubstr(std::string("Usage: velmora-cfg ") + command));
        EXPECT_THAT(commandHelp.out, HasSubstr("Exit codes:")) << command;
    }
    const auto version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, testing::StartsWith("velmora-cfg "));
}

// Every case must exit with 2, name its problem on standard error, point to the help with text
// ending in "--help'.", and write nothing on standard output.
TEST(VelmoraCfgUsage, WrongUsageIsExitCodeTwoWithWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } cases[] = {
        {{}, "a command is needed"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"verify"}, "expects FILE"},
        {{"verify", "a.cfg", "b.cfg"}, "expects FILE"},
        {{"verify", "a.cfg", "--private-key", "k"}, "unknown option '--private-key'"},
        {{"keygen", "keys", "--force=yes"}, "option '--force' takes no value"},
        {{"add-hash", "a.cfg", "tool.exe", "--command-line"}, "option '--command-line' needs TEXT"},
        {{"add-hash", "a.cfg", "tool.exe", "--command-line", ""}, "--command-line needs a text"},
        {{"new", "a.cfg", "--public-key", "p", "--public-key", "q"}, "given twice"},
        {{"delete", "a.cfg", "0"}, "N must be an application number"},
        {{"delete", "a.cfg", "+1"}, "N must be an application number"},
        {{"delete", "a.cfg", "99999999999"}, "N must be an application number"},
        {{"show", "a.cfg", "--pairs", "--html"}, "--pairs and --html exclude each other"},
    };
    // An empty value after --command-line is accepted by the parser as a value, so the command
    // itself refuses it with a message other than the one for a missing value; 0, a signed "+1"
    // and an overlong number all count as wrong usage.
    for (const auto& c : cases) {
        const auto run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.problem;
        EXPECT_THAT(run.err, HasSubstr(c.problem));
        EXPECT_THAT(run.err, HasSubstr("--help'."));
        EXPECT_EQ(run.out, "") << c.problem;
    }
}

}  // namespace
