// Starting velmora-cfg with posix_spawn.
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

// The environment this process was started with, the base of each child's.
extern char** environ;

namespace tool_testing {

namespace {
// Matches "NAME=" at the start, so a name never matches a longer name it begins.
bool Names(const std::string& entry, const std::string& name) {
    return entry.compare(0, name.size() + 1, name + "=") == 0;
}

// This process's environment without diagnostics, with the code page of documents set to the
// default whatever this machine's /etc/velmora/velmora.conf says, and then added.
std::vector<std::string> ToolEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!Names(*entry, "VELMORA_TRACE") && !Names(*entry, "VELMORA_CODEPAGE"))
            environment.emplace_back(*entry);
    // Set before the added entries, so a caller's own VELMORA_CODEPAGE replaces it.
    environment.emplace_back("VELMORA_CODEPAGE=1252");
    for (const std::string& entry : added) {
        // The name is the text before the first '=' (the whole entry if it has none); earlier
        // entries of that name are removed, so the last one given wins.
        const std::string name = entry.substr(0, entry.find('='));
        std::erase_if(environment, [&](const std::string& e) { return Names(e, name); });
        environment.push_back(entry);
    }
    return environment;
}

// The pointers point into texts, so they last only while texts is unchanged; the final null ends
// the list as argv and envp require.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts program with arguments in directory, standard output on the open descriptor out (or
// the file outPath when out is -1) and standard error in the file errPath; its process id, or
// -1.
pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
            const std::string& program, int out, const std::string& outPath,
            const std::string& errPath, const std::vector<std::string>& added = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so the tool finds end of input at once instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    // The directory changes in the child only.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ToolEnvironment(added);
    pid_t child = 0;
    // The vectors from PointersTo are temporaries that live to the end of this statement, long
    // enough for the call.
    const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr,
                                     PointersTo(words).data(), PointersTo(environment).data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? child : -1;
}

int ExitCodeOf(pid_t child) {
    if (child < 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports 128 plus its number, as shells do: SIGKILL gives 137; a
    // failed start gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                const std::string& program) {
    return RunToolWithEnvironment(arguments, directory, {}, program);
}

ToolRun RunToolWithEnvironment(const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory,
                               const std::vector<std::string>& environment,
                               const std::string& program) {
    // Output goes to files rather than pipes, so the child never blocks on a full pipe, and both
    // are read once it has exited.
    const testing_support::TempDir outputs;
    const std::string outPath = outputs / "out";
    const std::string errPath = outputs / "err";
    ToolRun run;
    run.exitCode =
        ExitCodeOf(Spawn(arguments, directory, program, -1, outPath, errPath, environment));
    run.out = testing_support::ReadFileBytes(outPath);
    run.err = testing_support::ReadFileBytes(errPath);
    return run;
}

ToolRun RunToolOnTerminal(const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory) {
    const testing_support::TempDir outputs;
    const std::string errPath = outputs / "err";
    ToolRun run;
    int terminal = -1, device = -1;
    // Without a terminal the run keeps exit code -1 and no output.
    if (openpty(&terminal, &device, nullptr, nullptr, nullptr) != 0) return run;
    // Raw: the bytes arrive as written, with no CR added before each line feed.
    termios mode{};
    tcgetattr(device, &mode);
    cfmakeraw(&mode);
    tcsetattr(device, TCSANOW, &mode);
    const pid_t child = Spawn(arguments, directory, VELMORA_CFG, device, "", errPath);
    close(device);  // the end of the output shows once the program has closed its side
    char buffer[4096];
    for (;;) {
        // On Linux, reading this side after every copy of the other side is closed fails with EIO
        // rather than returning 0, so any failure but EINTR ends the loop.
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        run.out.append(buffer, static_cast<size_t>(got));
    }
    close(terminal);
    // The child is waited for only after its output has been read, so it cannot block on a full
    // terminal buffer while this waits.
    run.exitCode = ExitCodeOf(child);
    run.err = testing_support::ReadFileBytes(errPath);
    return run;
}

}  // namespace tool_testing
