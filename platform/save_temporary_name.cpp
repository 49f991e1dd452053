/*
 * Builds and recognises the names of save temporaries: ".velmora-", the FNV-1a hash of the
 * target's last path component as 16 hex digits, "-", the tag and ".tmp". IsSaveTemporaryOf
 * rebuilds the prefix from the target and checks both ends of the name. Only the target's file
 * name is hashed, so targets of one name in different directories share a prefix.
 */
#include "platform/save_temporary_name.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {
std::string_view NameOf(std::string_view path) {
#ifdef _WIN32
    // On Windows either slash ends the directory part.
    const size_t slash = path.find_last_of("/\\");
#else
    const size_t slash = path.rfind('/');
#endif
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A hash of the target's name stands for it: short, and stable across runs.
std::string TemporaryPrefix(std::string_view target) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : NameOf(target)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // ".velmora-", 16 hex digits and "-" make 26 characters, which fit with their terminating
    // zero.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, ".velmora-%016llx-",
                  static_cast<unsigned long long>(hash));
    return prefix;
}
constexpr std::string_view kTemporarySuffix = ".tmp";
}  // namespace

std::string SaveTemporaryName(const std::string& target, const std::string& tag) {
    return TemporaryPrefix(target).append(tag).append(kTemporarySuffix);
}

bool IsSaveTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    const std::string_view whole = name;
    // The strict "greater than" demands a non-empty tag: a name of just prefix and ".tmp" is not a
    // temporary.
    return whole.size() > prefix.size() + kTemporarySuffix.size() &&
           whole.substr(0, prefix.size()) == prefix &&
           whole.substr(whole.size() - kTemporarySuffix.size()) == kTemporarySuffix;
}

}  // namespace platform
