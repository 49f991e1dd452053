#include "keys/removable_media.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The buses of media meant to be plugged in and out, by the name of their sysfs subsystem:
// whatever their disk says of itself, a disk on one of them is a medium an administrator
// carries. udisks decides the same way, since many USB sticks and disks and every built-in SD
// card reader report a removable flag of 0.
bool IsHotplugBus(const std::string& subsystem) {
    static const char* const buses[] = {"usb",      "mmc",      "memstick",
                                        "firewire", "ieee1394", "thunderbolt"};
    return std::any_of(std::begin(buses), std::end(buses),
                       [&](const char* bus) { return subsystem == bus; });
}

// Whether a device folder of sysfs, or a device above it, belongs to a hot-plug bus: each device
// folder names its subsystem by a link to it (.../bus/usb). The walk ends at the folder that
// holds the whole tree of devices.
bool SitsOnHotplugBus(fs::path device) {
    std::error_code error;
    for (; device.has_relative_path() && device.filename() != "devices";
         device = device.parent_path()) {
        const fs::path subsystem = fs::read_symlink(device / "subsystem", error);
        if (!error && IsHotplugBus(subsystem.filename().string())) return true;
    }
    return false;
}

// The sysfs folder of the disk behind a block device: the device's own, or for a partition the
// folder above it. Empty when sysfs does not know the device.
fs::path DiskFolder(const std::string& device, const fs::path& sysBlock) {
    std::error_code error;
    const fs::path resolved = fs::canonical(sysBlock / device, error);
    if (error) return {};
    if (fs::exists(resolved / "partition", error)) return resolved.parent_path();
    return resolved;
}

bool IsRemovableOrOptical(const std::string& device, const fs::path& sysBlock) {
    if (device.empty()) return false;
    if (IsOpticalDrive(device)) return true;
    const fs::path disk = DiskFolder(device, sysBlock);
    if (disk.empty()) return false;
    return FileHoldsOne(disk / "removable") || SitsOnHotplugBus(disk);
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
