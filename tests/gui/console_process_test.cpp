// The built console as a process of its own: how it ends after its window is closed by a
// termination request, and what it says without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The built console as a child process, its standard error read through a pipe.
class ConsoleProcess {
public:
    explicit ConsoleProcess(const std::vector<std::string>& environment) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<char*> env;
        for (const std::string& entry : environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(VELMORA_CONSOLE_EXE), nullptr};
        if (posix_spawn(&pid_, VELMORA_CONSOLE_EXE, &actions, nullptr, argv, env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        stderr_ = fds[0];
    }
    ~ConsoleProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) close(stderr_);
    }
    bool Started() const { return pid_ > 0; }

    // Reads standard error until it holds text; false when the process ends or time runs out.
    bool WaitForOutput(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd fd{stderr_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(stderr_, buffer, sizeof buffer);
            if (n <= 0) return output_.find(text) != std::string::npos;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    void Signal(int signal) const { kill(pid_, signal); }

    // The exit code, or -1 when the process did not end normally in time.
    int WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        exited_ = true;
        WaitForOutput("\x01");  // collect what is left of its output
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    bool exited_ = false;
    std::string output_;
};

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::find(names.begin(), names.end(), name) == names.end()) environment.push_back(text);
    }
    return environment;
}

TEST(ConsoleProcessTest, ExitsWithCodeOneAfterItsWindowIsClosed) {
    std::vector<std::string> environment = EnvironmentWithout({"VELMORA_TRACE"});
    environment.push_back("VELMORA_TRACE=1");
    ConsoleProcess console(environment);
    ASSERT_TRUE(console.Started());
    ASSERT_TRUE(console.WaitForOutput("Main window shown")) << console.Output();
    console.Signal(SIGTERM);  // closes the window the way the user would
    EXPECT_EQ(console.WaitForExit(), 1) << console.Output();
}

TEST(ConsoleProcessTest, AStartAndACloseWriteNothingButTracesOnStandardError) {
    std::vector<std::string> environment = EnvironmentWithout({"VELMORA_TRACE"});
    environment.push_back("VELMORA_TRACE=1");
    ConsoleProcess console(environment);
    ASSERT_TRUE(console.Started());
    const std::string shown = "Main window shown\n";
    ASSERT_TRUE(console.WaitForOutput(shown)) << console.Output();
    // The window is laid out and drawn after the trace: give GTK the time to complain.
    console.WaitForOutput("\x01", std::chrono::milliseconds(1500));
    console.Signal(SIGTERM);
    EXPECT_EQ(console.WaitForExit(), 1);
    const std::string& output = console.Output();
    EXPECT_EQ(output.substr(output.find(shown) + shown.size()), "");
}

TEST(ConsoleProcessTest, WithoutADisplayItSaysSoAndFails) {
    ConsoleProcess console(EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY"}));
    ASSERT_TRUE(console.Started());
    EXPECT_EQ(console.WaitForExit(), 2);
    EXPECT_NE(console.Output().find("velmora-console: cannot open the display"), std::string::npos)
        << console.Output();
}

}  // namespace
