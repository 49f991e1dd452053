// Starting velmora-cfg.exe with CreateProcessW.
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/locale_text.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

namespace tool_testing {

namespace {
// Longer than any run of the tool takes on a busy machine under Wine; a run that passes it has
// hung, and the test says so instead of waiting for the test runner's own limit.
constexpr DWORD kToolTimeoutMs = 120000;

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
    // No console, as a scheduled task runs it: a console without a window needs a console
    // host process, which Wine can leave running, holding the test's output open.
    // Why a run has no exit code, told after what the program wrote, so that a failed test
    // says whether the program failed or never ran.
    std::string trouble;
    if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, environment.data(),
                       directory.wstring().c_str(), &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, kToolTimeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            trouble = "[the program did not end within " + std::to_string(kToolTimeoutMs / 1000) +
                      " s and was stopped]";
        } else {
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code))
                run.exitCode = static_cast<int>(code);
            else
                trouble = "[no exit code: error " + std::to_string(GetLastError()) + "]";
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        trouble = "[CreateProcessW failed: error " + std::to_string(GetLastError()) + "]";
    }
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    run.out = testing_support::ReadFileBytes(outPath);
    run.err = testing_support::ReadFileBytes(errPath) + trouble;
    return run;
}

}  // namespace tool_testing
