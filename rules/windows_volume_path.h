#pragma once
// A file picked on this desktop on a mounted Windows volume (an NTFS or FAT disk, a Windows
// share), named as the Windows workstations name it: the path a path rule needs. A path rule
// names a file on the workstations, so a path of this desktop's own file systems is no use.
#include <map>
#include <string>
#include <string_view>
#include <utility>

// Where the volumes are read. The defaults read the real system; tests point them at a fake
// tree.
struct WindowsVolumeRoots {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string labels = "/dev/disk/by-label";  // one link per labelled volume, to its device
    std::string udevData = "/run/udev/data";    // udev's probe of each block device, by number
    std::string devRoot;  // prefix in front of mount points and mount sources ("" on a real system)
};

// The roots of a whole system laid out under root as it is under "/": root/proc/self/mountinfo,
// root/dev/disk/by-label, root/run/udev/data, mount points under root.
WindowsVolumeRoots WindowsVolumeRootsUnder(const std::string& root);

// The mount that holds a file: what the drive letter of its root depends on.
struct WindowsVolume {
    std::string mountPoint;  // as the mount table spells it, unescaped
    std::string source;      // "/dev/sdb1", "//server/share"
    std::string type;        // "ntfs3", "vfat", "cifs"...
    // The drive letter the volume names itself: a label "C" or "C:" (any case), or a share
    // named "C$"; 0 when it names none, and the user says which letter it has.
    char namedDrive = 0;
};

struct VolumeLocation {
    bool found = false;  // the file is on a Windows volume and Windows can hold its names
    WindowsVolume volume;
    std::wstring pathInVolume;  // from the volume's root, with backslashes: "\Tools\app.exe"
    // Unless found: why the file cannot be named for the workstations, worded to follow the
    // file's path ("/home/ann/app.exe is on a Linux file system (ext4); ...").
    std::string reason;
};

// The Windows volume that holds linuxPath (made absolute; the folders that exist resolved, the
// file name kept), and the path within it. The deepest mount that holds the file is its volume.
VolumeLocation LocateOnWindowsVolume(const std::string& linuxPath,
                                     const WindowsVolumeRoots& roots = {});

// pathInVolume on drive ('A' to 'Z'), put the way the workstations' rules are best written: on
// the system drive (C: unless told otherwise) "\Program Files\..." becomes
// "%ProgramFiles%\...", "\Windows\..." "%SystemRoot%\..." and anything else
// "%SystemDrive%\..."; on any other drive "D:\...".
std::wstring WindowsPathOnDrive(std::wstring_view pathInVolume, char drive, char systemDrive = 'C');

// The drive letter in text: "C", "C:" or "c:" give 'C'; anything else 0.
char DriveLetterIn(std::string_view text);

// The drive letters the user gave volumes that name none, by mount point and source (a volume
// mounted elsewhere, or another volume at the same place, is asked about again).
class DriveLetterChoices {
public:
    char Find(const WindowsVolume& volume) const;  // 0 when none was given
    void Remember(const WindowsVolume& volume, char drive);
    void Clear() { choices_.clear(); }

private:
    std::map<std::pair<std::string, std::string>, char> choices_;
};
