/*
 * Reads a PKCS #11 module list file into trimmed entries and defines the word that stands for the
 * modules p11-kit registers.
 */
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "keys/token/token_key.h"
#include "platform/file_io.h"

const char kRegisteredModules[] = "p11-kit";

namespace {
// A module list is a few lines; anything larger is not one.
constexpr size_t kMaxModuleListSize = 64 * 1024;

// Blanks are space, tab and carriage return, so a CRLF line trims like an LF one: "
// /usr/lib/m.so\r" gives "/usr/lib/m.so".
std::string Trimmed(const std::string& line) {
    const char* blanks = " \t\r";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}
}  // namespace

std::vector<std::string> ReadTokenModuleList(const std::string& path, std::string& problem) {
    std::string text;
    const platform::ReadResult read = platform::ReadRegularFile(path, kMaxModuleListSize, text);
    std::vector<std::string> modules;
    if (read.status == platform::ReadStatus::Empty) return modules;
    if (!read.ok()) {
        std::error_code error;
        // A failed read of a file that is not there is no problem, only an empty list; exists also
        // answers false when it cannot tell.
        if (!std::filesystem::exists(path, error)) return modules;
        problem = path + ": " + read.reason;
        return modules;
    }
    size_t start = 0;
    // Runs up to start == size so a last line without a newline is kept; after a final newline
    // that last piece is empty and skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        if (!line.empty() && line[0] != '#') modules.push_back(line);
        start = end + 1;
    }
    return modules;
}
