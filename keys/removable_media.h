#pragma once
// Where removable media and optical discs are mounted: the stand-in for the removable and
// CD-ROM drive letters of other systems.
#include <string>
#include <vector>

struct KeyDiscoveryRoots;

// The roots of the removable and optical media key discovery searches, in search order. Each
// system has its own: mount points here, drive letters on Windows.
std::vector<std::string> RemovableMediaRoots(const KeyDiscoveryRoots& roots);

// Mount points (as the mount table spells them, unescaped) of every filesystem whose device is
// removable media or an optical drive (sr*), sorted. A disk is removable media when its flag
// says so (sysBlock/<disk>/removable holds 1) or when it hangs on a USB, MMC/SD, Memory Stick,
// FireWire or Thunderbolt bus, as its chain of sysfs devices shows. Fixed disks, network and
// virtual filesystems are left out. An unreadable table gives none.
std::vector<std::string> RemovableMountPoints(const std::string& mountInfo,
                                              const std::string& sysBlock);
