#include "keys/removable_media.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "keys/key_discovery.h"
#include "platform/mount_info.h"

namespace {

namespace fs = std::filesystem;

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
        platform::MountInfoEntry mount;
        if (platform::ParseMountInfoLine(line, mount) &&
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
