#pragma once
// The processes running on this machine and their command lines, as the command-line picker
// lists them. Read from /proc: the picker shows a process's arguments joined into one
// Windows-style command line, since that is the form the workstations compare against.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Called once per process with its id and its executable's name; returns false to stop the
// enumeration.
using ProcessCallback = std::function<bool(uint32_t processId, const std::wstring& exeName)>;

// The process enumerator behind the picker. Abstract so that the picker can be given a fake
// process table.
class CProc {
public:
    virtual ~CProc() = default;

    // Makes the named privilege effective for this process; true only when it is. The one
    // privilege the console asks for is "SeDebugPrivilege": being able to read the command
    // line of every process, not only of one's own.
    virtual bool EnablePrivilege(const std::wstring& name) = 0;
    // Calls callback for each running process; false when the process table cannot be read.
    virtual bool EnumerateProcesses(const ProcessCallback& callback) = 0;
    // The command line of process processId, when it fits in capacityUnits - 1 UTF-16 units.
    virtual bool GetProcessCommandLine(uint32_t processId, std::wstring& commandLine,
                                       size_t capacityUnits) = 0;
};

class CProcImpl final : public CProc {
public:
    // procRoot: where the proc file system is mounted (tests point it at a fake tree).
    explicit CProcImpl(std::filesystem::path procRoot = "/proc");

    bool EnablePrivilege(const std::wstring& name) override;
    bool EnumerateProcesses(const ProcessCallback& callback) override;
    // False when the process has gone or is unreadable, when its command line is empty (kernel
    // threads, zombies), holds a line break, or does not fit.
    bool GetProcessCommandLine(uint32_t processId, std::wstring& commandLine,
                               size_t capacityUnits) override;

private:
    std::filesystem::path procRoot_;
};

// The buffer size, in UTF-16 units, the picker reads command lines into: at most 259 units
// and the terminating zero.
constexpr size_t kCommandLineBufferUnits = 260;

// The command lines of all processes but process 0, in enumeration order; processes whose
// command line cannot be had are left out.
std::vector<std::wstring> ListProcessCommandLines(CProc& proc);

// The raw contents of a /proc/[pid]/cmdline file (arguments each ended by a zero byte) as one
// command line; "" when there are no arguments.
std::wstring JoinCommandLine(std::string_view rawArguments);

// Whether this process can read every process's command line: it runs as root, holds
// CAP_SYS_PTRACE in its effective set (statusText: /proc/self/status), or /proc is mounted
// without hidepid (mountInfoText: /proc/self/mountinfo).
bool CanReadAllCommandLines(bool runsAsRoot, std::string_view statusText,
                            std::string_view mountInfoText);
