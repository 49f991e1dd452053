// Starting velmora-cfg.exe with CreateProcessW.
#include <windows.h>

#include <cwchar>

#include "platform/locale_text.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

namespace tool_testing {

namespace {
// The environment block of this process without VELMORA_TRACE.
std::wstring EnvironmentWithoutTrace() {
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1)
        if (_wcsnicmp(entry, L"VELMORA_TRACE=", 14) != 0) block.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(strings);
    block.push_back(L'\0');
    return block;
}

// One argument as the C runtime's parser gives it back: in quotes when empty or holding a blank
// or a quote; inside them a quote is escaped with a backslash, and the backslashes before a
// quote or the closing quote are doubled.
void AppendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line;
    AppendArgument(line, platform::LocaleToWide(program));
    for (const std::string& argument : arguments)
        AppendArgument(line, platform::LocaleToWide(argument));
    return line;
}

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(platform::LocaleToWide(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                const std::string& program) {
    const testing_support::TempDir outputs;
    const std::string outPath = (outputs / "out").string();
    const std::string errPath = (outputs / "err").string();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);

    std::wstring commandLine = CommandLineOf(program, arguments);
    std::wstring environment = EnvironmentWithoutTrace();
    const std::wstring application = platform::LocaleToWide(program);
    ToolRun run;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                       directory.wstring().c_str(), &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    run.out = testing_support::ReadFileBytes(outPath);
    run.err = testing_support::ReadFileBytes(errPath);
    return run;
}

}  // namespace tool_testing
