// The process list read from the proc file system.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/codepage.h"
#include "platform/process_list.h"

namespace fs = std::filesystem;

namespace {

// Failing to open, or a read error (badbit), gives nothing; reaching the end of the file is the
// normal way the read stops.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Only a name made wholly of decimal digits that fits in 32 bits is a process id: "1234" gives
// 1234, while "self", "12a" or a number too large gives nothing.
std::optional<uint32_t> ParseProcessId(const std::string& name) {
    uint32_t id = 0;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data(), end, id);
    if (name.empty() || error != std::errc() || last != end) return std::nullopt;
    return id;
}

}  // namespace

CProcImpl::CProcImpl(fs::path procRoot) : procRoot_(std::move(procRoot)) {}

bool CProcImpl::EnablePrivilege(const std::wstring& name) {
    // Only this privilege name is known; for it the answer is whether every command line can be
    // read, as there is nothing on Linux to switch on.
    if (name != L"SeDebugPrivilege") return false;
    const std::string status = ReadWholeFile(procRoot_ / "self" / "status").value_or("");
    // A status or mountinfo that cannot be read counts as empty text, leaving the answer to
    // whether the effective user is root.
    const std::string mountInfo = ReadWholeFile(procRoot_ / "self" / "mountinfo").value_or("");
    return CanReadAllCommandLines(geteuid() == 0, status, mountInfo);
}

bool CProcImpl::EnumerateProcesses(const ProcessCallback& callback) {
    std::error_code error;
    fs::directory_iterator entries(procRoot_, error);
    if (error) return false;
    // The ids are gathered first and sorted so that callbacks come in ascending numeric order,
    // whatever order the directory lists them in.
    std::vector<uint32_t> processIds;
    for (const auto& entry : entries) {
        if (const auto id = ParseProcessId(entry.path().filename().string())) {
            processIds.push_back(*id);
        }
    }
    std::sort(processIds.begin(), processIds.end());
    for (const uint32_t id : processIds) {
        // A process that ended since the listing has no comm file; it is still reported, with an
        // empty name.
        std::string name = ReadWholeFile(procRoot_ / std::to_string(id) / "comm").value_or("");
        // The kernel ends comm with a line feed.
        if (!name.empty() && name.back() == '\n') name.pop_back();
        if (!callback(id, platform::AnsiToWide(name))) break;
    }
    return true;
}

bool CProcImpl::GetProcessCommandLine(uint32_t processId, std::wstring& commandLine,
                                      size_t capacityUnits) {
    const auto raw = ReadWholeFile(procRoot_ / std::to_string(processId) / "cmdline");
    // A Linux argument may hold a line break; a command line of the configuration file cannot.
    if (!raw || raw->find_first_of("\r\n") != std::string::npos) return false;
    std::wstring joined = JoinCommandLine(*raw);
    // capacityUnits counts the terminating zero: with 260 a command line of up to 259 UTF-16 units
    // is accepted, and a capacity of 0 accepts none.
    if (joined.empty() || capacityUnits == 0 || platform::Utf16Length(joined) > capacityUnits - 1)
        return false;
    commandLine = std::move(joined);
    return true;
}
