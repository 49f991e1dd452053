// Starting velmora-cfg with posix_spawn.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

extern char** environ;

namespace tool_testing {

namespace {
std::vector<std::string> EnvironmentWithoutTrace() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "VELMORA_TRACE=", 14) != 0) environment.emplace_back(*entry);
    return environment;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                const std::string& program) {
    const testing_support::TempDir outputs;
    const std::string outPath = outputs / "out";
    const std::string errPath = outputs / "err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = EnvironmentWithoutTrace();
    ToolRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, PointersTo(words).data(),
                    PointersTo(environment).data()) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testing_support::ReadFileBytes(outPath);
    run.err = testing_support::ReadFileBytes(errPath);
    return run;
}

}  // namespace tool_testing
