/*
 * Turns the proc file system's raw data into what the command-line picker shows. JoinCommandLine
 * splits a cmdline file at its zero bytes, converts each argument from the locale's encoding,
 * quotes it so Windows' parser gives it back unchanged, and joins the arguments with blanks.
 * CanReadAllCommandLines decides from root, the CapEff mask of the status text and the hidepid
 * option of the last proc mount on /proc. ListProcessCommandLines drives any CProc, asking for
 * each process's command line with kCommandLineBufferUnits. Nothing here keeps state between
 * calls.
 */
#include "platform/process_list.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/locale_text.h"
#include "platform/mount_info.h"

namespace {

// The bit of CAP_SYS_PTRACE in the hexadecimal capability masks of a Linux status file.
constexpr unsigned kCapSysPtrace = 19;

// Splits at runs of blanks and tabs, so leading, trailing or doubled ones make no empty words: "
// a\tb " gives "a" and "b", and an all-blank line gives none.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; find_first_of then returns npos and min clamps it
        // to the line's end.
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

// The arguments Windows' own parser (CommandLineToArgvW) gives back unchanged: an argument
// with a blank or a quote goes in quotes; inside them a quote is escaped with a backslash and
// the backslashes in front of a quote, or of the closing quote, are doubled.
void AppendQuotedArgument(std::wstring& out, const std::wstring& argument) {
    // An empty argument is quoted too, so that it shows as two quotes instead of vanishing from
    // the joined line.
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(L" \t\"") != std::wstring::npos;
    if (!needsQuotes) {
        out += argument;
        return;
    }
    out += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A quote takes its run of backslashes doubled plus one to escape it: a"b becomes "a\"b",
        // and a\"b becomes "a\\\"b". Backslashes before any other character are written as they
        // stand.
        if (c == L'"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
}

// Only the first line starting "CapEff:" counts; a missing line, an empty value or a value that is
// not hexadecimal gives false.
bool HoldsCapSysPtrace(std::string_view statusText) {
    std::istringstream lines{std::string(statusText)};
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CapEff:", 0) != 0) continue;
        // Skips the seven characters of "CapEff:".
        const auto words = SplitWords(std::string_view(line).substr(7));
        if (words.empty()) return false;
        uint64_t mask = 0;
        const auto [last, error] =
            std::from_chars(words[0].data(), words[0].data() + words[0].size(), mask, 16);
        // For example the mask 0000000000080000 has bit 19 set and gives true.
        return error == std::errc() && (mask >> kCapSysPtrace) & 1;
    }
    return false;
}

// hidepid=1 and higher (or their names) keep other users' /proc/[pid] entries from us.
bool ProcHidesOtherUsers(std::string_view mountInfoText, bool& procFound) {
    // procFound lets the caller tell "no proc mount on /proc" apart from "mounted without
    // hidepid", since both leave hides false.
    bool hides = false;
    procFound = false;
    std::istringstream lines{std::string(mountInfoText)};
    for (std::string line; std::getline(lines, line);) {
        platform::MountInfoEntry mount;
        if (!platform::ParseMountInfoLine(line, mount) || mount.mountPoint != "/proc" ||
            mount.type != "proc")
            continue;
        // A later mount on /proc hides the earlier ones.
        procFound = true;
        // Each proc mount on /proc starts again from not hiding, so only the last one's options
        // decide.
        hides = false;
        std::string_view options = mount.superOptions;
        while (!options.empty()) {
            // The last option has no comma after it; min turns npos into the end of the text.
            const size_t comma = std::min(options.find(','), options.size());
            const std::string_view option = options.substr(0, comma);
            if (option.rfind("hidepid=", 0) == 0) {
                const std::string_view value = option.substr(8);
                // Any value but "0" or "off" hides, such as "1", "2" or "invisible"; when hidepid
                // appears twice the last one wins.
                hides = value != "0" && value != "off";
            }
            // After the last option comma + 1 would pass the end; min empties the view and ends
            // the loop.
            options.remove_prefix(std::min(comma + 1, options.size()));
        }
    }
    return hides;
}

}  // namespace

std::wstring JoinCommandLine(std::string_view rawArguments) {
    // Programs that rewrite their title pad the argument area with zero bytes; those are not
    // empty arguments.
    while (!rawArguments.empty() && rawArguments.back() == '\0') rawArguments.remove_suffix(1);
    // A cmdline of nothing but zero bytes has no arguments.
    if (rawArguments.empty()) return {};
    std::wstring joined;
    size_t pos = 0;
    while (true) {
        // Each argument runs to the next zero byte or the end; two zero bytes inside give an empty
        // argument, written as two quotes. Example: "ls\0-l\0my file\0" becomes ls -l "my file".
        const size_t end = std::min(rawArguments.find('\0', pos), rawArguments.size());
        if (pos > 0) joined += L' ';
        AppendQuotedArgument(joined, platform::LocaleToWide(rawArguments.substr(pos, end - pos)));
        if (end == rawArguments.size()) break;
        pos = end + 1;
    }
    return joined;
}

bool CanReadAllCommandLines(bool runsAsRoot, std::string_view statusText,
                            std::string_view mountInfoText) {
    if (runsAsRoot || HoldsCapSysPtrace(statusText)) return true;
    bool procFound = false;
    const bool hides = ProcHidesOtherUsers(mountInfoText, procFound);
    // Without any proc mount on /proc found, an unprivileged process is not trusted to read every
    // command line.
    return procFound && !hides;
}

std::vector<std::wstring> ListProcessCommandLines(CProc& proc) {
    std::vector<std::wstring> commandLines;
    // The callback always returns true, so every process is visited; process 0 and processes whose
    // command line is unreadable, too long or empty are skipped.
    proc.EnumerateProcesses([&](uint32_t processId, const std::wstring&) {
        std::wstring commandLine;
        if (processId != 0 &&
            proc.GetProcessCommandLine(processId, commandLine, kCommandLineBufferUnits) &&
            !commandLine.empty())
            commandLines.push_back(std::move(commandLine));
        return true;
    });
    return commandLines;
}
