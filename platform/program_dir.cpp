/*
 * Finds the folders the program reads from and writes to: its own executable's directory, the
 * machine-wide key folder and the user's history folder. Every non-empty result passes through
 * WithTrailingSeparator, so each ends in '/'.
 */
#include "platform/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
std::string ProgramDirectory() {
    std::error_code error;
    // On Linux this link names the file of the running executable.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) return {};
    return WithTrailingSeparator(exe.parent_path().string());
}

std::string SystemKeyDirectory() { return "/etc/velmora/"; }

std::string UserHistoryDirectory() {
    // A relative XDG_STATE_HOME is invalid and to be ignored, as the base directory rules say.
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME wins only when absolute; otherwise HOME must be absolute, and without one
    // there is no history folder ("").
    if (state && state[0] == '/') return WithTrailingSeparator(state) + "velmora/history/";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return WithTrailingSeparator(home) + ".local/state/velmora/history/";
}

std::string WithTrailingSeparator(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') return directory;
    return directory + '/';
}
}  // namespace platform
