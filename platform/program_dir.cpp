#include "platform/program_dir.h"

#include <filesystem>
#include <system_error>

namespace platform {
std::string ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) return {};
    return WithTrailingSeparator(exe.parent_path().string());
}

std::string SystemKeyDirectory() { return "/etc/velmora/"; }

std::string WithTrailingSeparator(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') return directory;
    return directory + '/';
}
}  // namespace platform
