#include "keys/removable_media.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "keys/key_state.h"

namespace {

namespace fs = std::filesystem;

bool IsOctalEscape(const std::string& field, size_t i) {
    if (field[i] != '\\' || i + 3 >= field.size()) return false;
    return std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                       [](char c) { return c >= '0' && c <= '7'; });
}

// The mount table escapes blanks, tabs, line feeds and backslashes as \ooo.
std::string Unescape(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (IsOctalEscape(field, i)) {
            text.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8)));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

struct Mount {
    std::string mountPoint;
    std::string source;
};

// One line of /proc/self/mountinfo: "id parent major:minor root mount-point options
// [optional fields...] - fstype source super-options".
bool ParseMountLine(const std::string& line, Mount& mount) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, field;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) return false;
    while (fields >> field && field != "-") {
    }
    std::string type, source;
    if (field != "-" || !(fields >> type >> source)) return false;
    mount.mountPoint = Unescape(mountPoint);
    mount.source = Unescape(source);
    return true;
}

bool FileHoldsOne(const fs::path& path) {
    std::ifstream in(path);
    std::string value;
    return static_cast<bool>(in >> value) && value == "1";
}

// The kernel's name of the block device behind a mount source such as /dev/sdb1 or
// /dev/disk/by-label/STICK; "" when the source is no device node (tmpfs, a network share...).
std::string BlockDeviceName(const std::string& source) {
    if (source.rfind("/dev/", 0) != 0) return {};
    std::error_code error;
    const fs::path resolved = fs::canonical(source, error);
    return (error ? fs::path(source) : resolved).filename().string();
}

// sr0, sr1...: SCSI and ATAPI CD, DVD and Blu-ray drives.
bool IsOpticalDrive(const std::string& device) {
    return device.size() > 2 && device.rfind("sr", 0) == 0 &&
           std::all_of(device.begin() + 2, device.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool IsRemovableOrOptical(const std::string& device, const fs::path& sysBlock) {
    if (device.empty()) return false;
    if (IsOpticalDrive(device)) return true;
    const fs::path entry = sysBlock / device;
    std::error_code error;
    if (fs::exists(entry / "removable", error)) return FileHoldsOne(entry / "removable");
    // A partition carries no flag of its own: its disk is the directory above it in sysfs.
    const fs::path resolved = fs::canonical(entry, error);
    if (error || !fs::exists(resolved / "partition", error)) return false;
    return FileHoldsOne(resolved.parent_path() / "removable");
}

}  // namespace

std::vector<std::string> RemovableMountPoints(const std::string& mountInfo,
                                              const std::string& sysBlock) {
    std::vector<std::string> mountPoints;
    std::ifstream table(mountInfo);
    std::string line;
    while (std::getline(table, line)) {
        Mount mount;
        if (ParseMountLine(line, mount) &&
            IsRemovableOrOptical(BlockDeviceName(mount.source), sysBlock))
            mountPoints.push_back(mount.mountPoint);
    }
    std::sort(mountPoints.begin(), mountPoints.end());
    return mountPoints;
}

std::vector<std::string> RemovableMediaRoots(const KeyDiscoveryRoots& roots) {
    std::vector<std::string> mediaRoots;
    for (const std::string& mountPoint : RemovableMountPoints(roots.mountInfo, roots.sysBlock))
        mediaRoots.push_back(roots.devRoot + mountPoint);
    return mediaRoots;
}
