// The process list of Windows: a Tool Help snapshot, and each command line read from the
// process's own memory, as an administrator's tools read it.
#include <windows.h>
// after windows.h
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>

#include "platform/process_list.h"
#include "platform/trace.h"
#include "platform/windows/windows_handle.h"

namespace {
using platform::windows::Handle;

// Where the command line sits, for a process of each width: the parameters pointer in the
// process environment block, and the CommandLine UNICODE_STRING (16-bit length in bytes, then
// the buffer's address) in the parameters.
struct ProcessLayout {
    size_t parametersInPeb;
    size_t commandLineInParameters;
    size_t bufferInString;
    size_t pointerSize;
};
constexpr ProcessLayout kNative64{0x20, 0x70, 0x08, 8};
constexpr ProcessLayout kWow64{0x10, 0x40, 0x04, 4};

constexpr PROCESSINFOCLASS kProcessWow64Information = static_cast<PROCESSINFOCLASS>(26);

Handle OpenForReading(uint32_t processId) {
    Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (process.valid()) return process;
    // Protected processes still answer the limited query.
    return Handle(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, processId));
}

bool ReadPointer(HANDLE process, uint64_t address, size_t size, uint64_t& value) {
    value = 0;
    SIZE_T read = 0;
    return ReadProcessMemory(process, reinterpret_cast<const void*>(address), &value, size,
                             &read) &&
           read == size;
}

// The address of the process environment block that describes the program, and its layout.
bool FindEnvironmentBlock(HANDLE process, uint32_t processId, uint64_t& peb,
                          const ProcessLayout*& layout) {
    ULONG_PTR peb32 = 0;
    if (NT_SUCCESS(NtQueryInformationProcess(process, kProcessWow64Information, &peb32,
                                             sizeof peb32, nullptr)) &&
        peb32 != 0) {
        Trace("process %lu: 32-bit (WOW64), read through its 32-bit environment block\n",
              static_cast<unsigned long>(processId));
        peb = peb32;
        layout = &kWow64;
        return true;
    }
    PROCESS_BASIC_INFORMATION basic{};
    if (!NT_SUCCESS(NtQueryInformationProcess(process, ProcessBasicInformation, &basic,
                                              sizeof basic, nullptr)) ||
        basic.PebBaseAddress == nullptr)
        return false;
    peb = reinterpret_cast<uint64_t>(basic.PebBaseAddress);
    layout = &kNative64;
    return true;
}

bool ReadCommandLine(HANDLE process, uint32_t processId, std::wstring& commandLine,
                     size_t capacityUnits) {
    uint64_t peb = 0;
    const ProcessLayout* layout = nullptr;
    if (!FindEnvironmentBlock(process, processId, peb, layout)) return false;
    uint64_t parameters = 0, buffer = 0;
    uint16_t lengthBytes = 0;
    SIZE_T read = 0;
    if (!ReadPointer(process, peb + layout->parametersInPeb, layout->pointerSize, parameters) ||
        parameters == 0)
        return false;
    const uint64_t commandLineAt = parameters + layout->commandLineInParameters;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(commandLineAt), &lengthBytes,
                           sizeof lengthBytes, &read) ||
        read != sizeof lengthBytes ||
        !ReadPointer(process, commandLineAt + layout->bufferInString, layout->pointerSize, buffer))
        return false;
    // It must fit, with its terminating zero, in capacityUnits UTF-16 units.
    if (capacityUnits == 0 || lengthBytes / 2 > capacityUnits - 1 || lengthBytes % 2 != 0)
        return false;
    std::wstring text(lengthBytes / 2, L'\0');
    if (lengthBytes > 0 && (!ReadProcessMemory(process, reinterpret_cast<const void*>(buffer),
                                               text.data(), lengthBytes, &read) ||
                            read != lengthBytes))
        return false;
    commandLine = std::move(text);
    return true;
}
}  // namespace

CProcImpl::CProcImpl(std::filesystem::path) {}

bool CProcImpl::EnablePrivilege(const std::wstring& name) {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken))
        return false;
    const Handle token(rawToken);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, name.c_str(), &privileges.Privileges[0].Luid)) return false;
    if (!AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
    // Success with ERROR_NOT_ALL_ASSIGNED: the account does not hold the privilege.
    return GetLastError() == ERROR_SUCCESS;
}

bool CProcImpl::EnumerateProcesses(const ProcessCallback& callback) {
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (!callback(entry.th32ProcessID, entry.szExeFile)) break;
        entry.dwSize = sizeof entry;
    }
    return true;
}

bool CProcImpl::GetProcessCommandLine(uint32_t processId, std::wstring& commandLine,
                                      size_t capacityUnits) {
    const Handle process = OpenForReading(processId);
    if (!process.valid()) return false;
    return ReadCommandLine(process.get(), processId, commandLine, capacityUnits);
}
