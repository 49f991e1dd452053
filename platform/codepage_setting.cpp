/*
 * Picks the code page for documents from the strongest setting given: --codepage's value first,
 * then VELMORA_CODEPAGE, then a codepage=NNNN line in velmora.conf, and Windows-1252 when none is
 * given or the one asked for cannot be used. Each step records where the choice came from and what
 * could not be taken, so the caller gets the code page actually in use together with a reason for
 * any fallback.
 */
#include "platform/codepage_setting.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/file_io.h"
#include "platform/program_dir.h"

namespace platform {
namespace {
constexpr char kEnvironmentVariable[] = "VELMORA_CODEPAGE";
// A settings file of a few lines; anything larger is no such file.
constexpr size_t kMaxConfigSize = 64 * 1024;

// Strips blanks, tabs and the carriage returns of CRLF files from both ends; a run of blanks alone
// gives an empty view, e.g. "  codepage = 1252\r" gives "codepage = 1252".
std::string_view Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// The code page of velmora.conf: nothing when the file is not there or does not set it.
std::optional<unsigned> ReadConfigFile(const std::string& path, std::string& problem) {
    std::error_code error;
    // With the error_code overload a path whose existence cannot be checked reads as no file
    // instead of throwing.
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    std::string text;
    const ReadResult read = ReadRegularFile(path, kMaxConfigSize, text);
    // An empty file sets nothing and is no problem.
    if (read.status == ReadStatus::Empty) return std::nullopt;
    if (!read.ok()) {
        problem = path + ": " +
                  (read.status == ReadStatus::TooLarge ? std::string("the file is too large")
                                                       : "cannot be read: " + read.reason);
        return std::nullopt;
    }
    std::optional<unsigned> codePage;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = Trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ", line " + std::to_string(lineNumber) + ": ";
        const size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        // The key is matched ignoring ASCII case; a bad line is reported but reading goes on, and
        // each later problem overwrites the earlier one, so only the last is kept.
        if (equals == std::string_view::npos || !EqualsIgnoringAsciiCase(key, "codepage")) {
            problem = where + "'" + std::string(line) +
                      "' is no setting of the console (the file holds codepage=NNNN)";
            continue;
        }
        unsigned value = 0;
        std::string why;
        // A second codepage line is refused even when it repeats the same number.
        if (codePage) {
            problem = where + "codepage is set twice";
        } else if (!ParseCodePage(line.substr(equals + 1), value, why)) {
            problem = where + why;
        } else {
            codePage = value;
        }
    }
    // Any problem voids the whole file, including a code page read correctly from another line.
    return problem.empty() ? codePage : std::nullopt;
}

// The code page asked for, from the strongest setting given, and where it comes from.
// origin says where it comes from; problem names the setting that could not be taken.
std::optional<unsigned> AskedFor(const std::optional<std::string>& commandLine,
                                 const CodePageSettingSources& sources, std::string& origin,
                                 std::string& problem) {
    std::string why;
    unsigned codePage = 0;
    // A --codepage value that does not parse stops here: it never falls back to the environment or
    // the file.
    if (commandLine) {
        origin = "set by --codepage";
        if (ParseCodePage(*commandLine, codePage, why)) return codePage;
        problem = "--codepage: " + why;
        return std::nullopt;
    }
    // A variable that is set but empty counts as not set.
    if (sources.environment && !sources.environment->empty()) {
        origin = std::string("set by ") + kEnvironmentVariable;
        if (ParseCodePage(*sources.environment, codePage, why)) return codePage;
        problem = std::string(kEnvironmentVariable) + ": " + why;
        return std::nullopt;
    }
    origin = "set in " + sources.configFile;
    return ReadConfigFile(sources.configFile, problem);
}
}  // namespace

CodePageSettingSources SystemCodePageSettingSources() {
    CodePageSettingSources sources;
    sources.configFile = SystemKeyDirectory() + "velmora.conf";
    // Records the variable only when it exists; an empty value is kept here and skipped later in
    // AskedFor.
    if (const char* value = std::getenv(kEnvironmentVariable)) sources.environment = value;
    return sources;
}

CodePageSetting SetUpDocumentCodePage(const std::optional<std::string>& commandLine,
                                      const CodePageSettingSources& sources) {
    CodePageSetting setting;
    std::optional<unsigned> asked = AskedFor(commandLine, sources, setting.origin, setting.problem);
    std::string why;
    // A number that parses but cannot be converted here also falls back to the default, and its
    // message replaces any earlier problem.
    if (asked && !UseDocumentCodePage(*asked, &why)) {
        setting.problem =
            "code page " + std::to_string(*asked) + " (" + setting.origin + "): " + why;
        asked.reset();
    }
    if (!asked) {
        setting.origin = "the default";
        // A failure of the default is reported only when nothing failed before it, so the first
        // cause stays visible.
        if (!UseDocumentCodePage(kDefaultCodePage, &why) && setting.problem.empty())
            setting.problem =
                "the default code page " + std::to_string(kDefaultCodePage) + ": " + why;
    }
    // Read back rather than taken from asked, because even a failed default leaves 1252 in use.
    setting.codePage = DocumentCodePage();
    return setting;
}

}  // namespace platform
