// The Windows process list: a process this test starts, with a command line it chose, is
// found with exactly that command line, read from the process's own memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/process_list.h"

namespace {

// A command processor waiting on a pipe nobody writes to: alive, with a known command line,
// until the test ends it.
class WaitingProcess {
public:
    explicit WaitingProcess(const std::wstring& tail) {
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring program = std::wstring(system) + L"\\cmd.exe";
        commandLine_ = L"cmd.exe /q /k rem " + tail;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&input_, &writeEnd_, &inherit, 0);
        SetHandleInformation(writeEnd_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input_;
        // Not the test's own output: a child holding it open would keep the test runner
        // waiting for its end after the test is over.
        output_ = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
        startup.hStdOutput = startup.hStdError = output_;
        std::wstring mutableLine = commandLine_;
        // No console: one without a window is a console host process, which Wine leaves
        // running when the child ends before it has attached to it, and which holds the
        // test's own output open as long as it lives.
        started_ = CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE,
                                  DETACHED_PROCESS, nullptr, nullptr, &startup, &info_);
    }
    WaitingProcess(const WaitingProcess&) = delete;
    WaitingProcess& operator=(const WaitingProcess&) = delete;
    ~WaitingProcess() {
        if (started_) {
            TerminateProcess(info_.hProcess, 0);
            WaitForSingleObject(info_.hProcess, 10000);
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        CloseHandle(input_);
        CloseHandle(writeEnd_);
        CloseHandle(output_);
    }

    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }
    const std::wstring& commandLine() const { return commandLine_; }

private:
    std::wstring commandLine_;
    HANDLE input_ = nullptr;
    HANDLE writeEnd_ = nullptr;
    HANDLE output_ = nullptr;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

std::wstring Marker() {
    std::random_device random;
    return L"velmora-marker-" + std::to_wstring(random());
}

// The command line of process id once its start-up has put it in place (a process just created
// may not have it yet); "" when it does not come within ten seconds.
std::wstring CommandLineOnceStarted(CProc& proc, DWORD id) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::wstring line;
        // Under Wine the new process's command line can be read, at its full length, before
        // its characters are there: all zeros for a moment.
        if (proc.GetProcessCommandLine(id, line, kCommandLineBufferUnits) && !line.empty() &&
            line.find(L'\0') == std::wstring::npos)
            return line;
        Sleep(10);
    }
    return {};
}

bool Lists(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The ids the enumeration gives, and the executable names with them.
}  // namespace

TEST(ProcessListWindows, FindsAStartedProcessWithItsExactCommandLine) {
    const WaitingProcess process(Marker() + L" \"quoted argument\" tail");
    ASSERT_TRUE(process.started()) << GetLastError();
    CProcImpl proc;
    EXPECT_EQ(CommandLineOnceStarted(proc, process.id()), process.commandLine());
    EXPECT_TRUE(Lists(ListProcessCommandLines(proc), process.commandLine()));
}

TEST(ProcessListWindows, EnumeratesTheSnapshotWithExecutableNames) {
    const WaitingProcess process(Marker());
    ASSERT_TRUE(process.started());
    CProcImpl proc;
    std::vector<std::pair<uint32_t, std::wstring>> seen;
    ASSERT_TRUE(proc.EnumerateProcesses([&seen](uint32_t id, const std::wstring& name) {
        seen.emplace_back(id, name);
        return true;
    }));
    const auto found = std::find_if(seen.begin(), seen.end(),
                                    [&](const auto& entry) { return entry.first == process.id(); });
    ASSERT_NE(found, seen.end());
    EXPECT_EQ(_wcsicmp(found->second.c_str(), L"cmd.exe"), 0) << found->second;
    const auto self = std::find_if(seen.begin(), seen.end(), [](const auto& entry) {
        return entry.first == GetCurrentProcessId();
    });
    EXPECT_NE(self, seen.end()) << "this test's own process is in the snapshot";
}

TEST(ProcessListWindows, ACommandLineIsListedUpTo259Units) {
    const std::wstring start = L"cmd.exe /q /k rem ";
    const std::wstring marker = Marker();
    const WaitingProcess fits(marker + std::wstring(259 - start.size() - marker.size(), L'a'));
    const WaitingProcess tooLong(marker + std::wstring(260 - start.size() - marker.size(), L'b'));
    ASSERT_TRUE(fits.started() && tooLong.started());
    ASSERT_EQ(fits.commandLine().size(), 259u);
    CProcImpl proc;
    EXPECT_EQ(CommandLineOnceStarted(proc, fits.id()), fits.commandLine());
    std::wstring line;
    EXPECT_FALSE(proc.GetProcessCommandLine(tooLong.id(), line, kCommandLineBufferUnits));
    const std::vector<std::wstring> listed = ListProcessCommandLines(proc);
    EXPECT_TRUE(Lists(listed, fits.commandLine()));
    EXPECT_FALSE(Lists(listed, tooLong.commandLine()));
}

TEST(ProcessListWindows, AProcessThatIsGoneOrIdZeroGivesNoCommandLine) {
    CProcImpl proc;
    std::wstring line = L"unchanged";
    EXPECT_FALSE(proc.GetProcessCommandLine(0, line, kCommandLineBufferUnits));
    DWORD gone = 0;
    {
        const WaitingProcess process(Marker());
        ASSERT_TRUE(process.started());
        gone = process.id();
    }
    EXPECT_FALSE(proc.GetProcessCommandLine(gone, line, kCommandLineBufferUnits));
    EXPECT_EQ(line, L"unchanged");
}

TEST(ProcessListWindows, TheDebugPrivilegeIsEnabledExactlyWhenHeld) {
    CProcImpl proc;
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID debug{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &debug));
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    ASSERT_TRUE(GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size));
    CloseHandle(token);
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    bool held = false;
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
        held |= privileges->Privileges[i].Luid.LowPart == debug.LowPart &&
                privileges->Privileges[i].Luid.HighPart == debug.HighPart;
    EXPECT_EQ(proc.EnablePrivilege(L"SeDebugPrivilege"), held);
    EXPECT_FALSE(proc.EnablePrivilege(L"SeNoSuchPrivilege"));
}
