#pragma once
// Where removable media and optical discs are mounted: the stand-in for the removable and
// CD-ROM drive letters of other systems.
#include <string>
#include <vector>

// Mount points (as the mount table spells them, unescaped) of every filesystem whose device is
// removable (sysBlock/<disk>/removable holds 1) or an optical drive (sr*), sorted. Fixed
// disks, network and virtual filesystems are left out. An unreadable table gives none.
std::vector<std::string> RemovableMountPoints(const std::string& mountInfo,
                                              const std::string& sysBlock);
