#include "tools/velmora_cfg/load_diagnosis.h"

#include <algorithm>

#include "config/config_text.h"
#include "config/envelope.h"
#include "platform/file_io.h"
#include "tools/velmora_cfg/read_problem.h"

namespace velmora_cfg {

namespace {
std::optional<std::string> ReadProblem(platform::ReadStatus status, const std::string& path) {
    switch (status) {
        case platform::ReadStatus::Ok:
            return std::nullopt;
        case platform::ReadStatus::CannotOpen:
            return WhyUnreadable(path);
        case platform::ReadStatus::Empty:
            return "is empty";
        case platform::ReadStatus::TooLarge:
            return "is larger than 16 MiB (" + std::to_string(kMaxConfigFileSize) + " bytes)";
        case platform::ReadStatus::ShortRead:
            return "could not be read whole";
    }
    return "cannot be read";
}

// The 1-based number of the line whose text begins at or after position from.
size_t LineNumberAt(const std::string& text, size_t from) {
    while (from < text.size() && std::string_view(" \t\r\n").find(text[from]) != std::string::npos)
        ++from;
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + from, '\n'));
}

// Walks the lines as the core's loader does: a second signature line cancels the first, a
// third is held again, and any line after the held signature refuses the file.
std::optional<std::string> SignatureLineProblem(const std::string& fileText) {
    const char* const text = fileText.c_str();
    const char* cursor = text;
    int signatureLines = 0;
    bool holdingSignature = false;
    std::string key, value;
    for (;;) {
        const char* lineStart = cursor;
        const int status = NextPair(cursor, key, value);
        if (status == PAIR_END) break;
        if (status == PAIR_SIGNATURE) {
            ++signatureLines;
            holdingSignature = !holdingSignature;
            continue;
        }
        if (holdingSignature)
            return "has lines after its signature line (line " +
                   std::to_string(LineNumberAt(fileText, lineStart - text)) + ")";
    }
    if (holdingSignature) return std::nullopt;
    if (signatureLines == 0) return "has no signature line";
    if (signatureLines == 2) return "has two signature lines";
    return "has " + std::to_string(signatureLines) + " signature lines, which cancel in pairs";
}
}  // namespace

std::optional<std::string> EnvelopeProblem(const std::string& path) {
    std::string text;
    if (auto problem = ReadProblem(platform::ReadWholeFile(path, kMaxConfigFileSize, text), path))
        return problem;
    return SignatureLineProblem(text);
}

}  // namespace velmora_cfg
