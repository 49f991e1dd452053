#include "rules/windows_volume_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/hex.h"
#include "platform/locale_text.h"
#include "platform/mount_info.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAdvice[] =
    "a path rule names a file on the Windows workstations: type its Windows path, or pick the "
    "file on a mounted Windows volume";

// The file systems of Windows disks and shares as the kernel names them. FUSE block file
// systems (ntfs-3g, exfat-fuse) are told apart below.
constexpr std::string_view kWindowsDiskTypes[] = {"ntfs", "ntfs3", "vfat", "exfat"};
constexpr std::string_view kWindowsShareTypes[] = {"cifs", "smb3"};
// What a FUSE block file system shows as its subtype ("fuseblk.ntfs-3g"), or what udev's probe
// of its device found, when the volume is a Windows one.
constexpr std::string_view kWindowsFuseKinds[] = {"ntfs", "ntfs-3g", "lowntfs-3g", "exfat", "vfat"};

template <size_t N>
bool IsOneOf(std::string_view text, const std::string_view (&set)[N]) {
    for (const std::string_view item : set)
        if (text == item) return true;
    return false;
}

// The mount point as this desktop sees it, without a trailing '/' ("/" becomes devRoot itself).
std::string MountLocation(const std::string& devRoot, const std::string& mountPoint) {
    std::string location = devRoot + mountPoint;
    while (location.size() > 1 && location.back() == '/') location.pop_back();
    return location;
}

bool Holds(const std::string& mountLocation, const std::string& file) {
    if (mountLocation == "/") return true;
    return file.starts_with(mountLocation) &&
           (file.size() == mountLocation.size() || file[mountLocation.size()] == '/');
}

// The file's absolute path with the folders that exist resolved, so that a link into a mounted
// volume leads to it; the file itself is not followed, since its own name is the one chosen.
std::string ResolvedPath(const std::string& linuxPath) {
    std::error_code error;
    fs::path path = fs::absolute(linuxPath, error).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    if (path == path.root_path()) return path.string();
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return ((error ? path.parent_path() : folder) / path.filename()).string();
}

// What udev's probe found on the device with this number ("8:17"), "" when unknown.
std::string ProbedFileSystem(const std::string& udevData, const std::string& device) {
    std::ifstream record(udevData + "/b" + device);
    std::string line;
    constexpr std::string_view kTypeKey = "E:ID_FS_TYPE=";
    while (std::getline(record, line))
        if (line.starts_with(kTypeKey)) return line.substr(kTypeKey.size());
    return {};
}

enum class VolumeKind { Disk, Share, UnknownFuse, Other };

// ntfs-3g mounts as "fuseblk" and shows no subtype on most systems; so does exfat-fuse, and so
// could any FUSE file system on a block device. udev's probe of the device says which it is.
VolumeKind KindOf(const platform::MountInfoEntry& mount, const WindowsVolumeRoots& roots) {
    if (IsOneOf(mount.type, kWindowsDiskTypes)) return VolumeKind::Disk;
    if (IsOneOf(mount.type, kWindowsShareTypes)) return VolumeKind::Share;
    if (mount.type.starts_with("fuseblk.") && IsOneOf(mount.type.substr(8), kWindowsFuseKinds))
        return VolumeKind::Disk;
    if (mount.type == "fuseblk")
        return IsOneOf(ProbedFileSystem(roots.udevData, mount.device), kWindowsFuseKinds)
                   ? VolumeKind::Disk
                   : VolumeKind::UnknownFuse;
    return VolumeKind::Other;
}

// udev writes a label's unsafe bytes as \xHH in the link's name.
std::string DecodedLabel(const std::string& linkName) {
    std::string label;
    for (size_t i = 0; i < linkName.size(); ++i) {
        const int high = i + 3 < linkName.size() ? platform::HexDigitValue(linkName[i + 2]) : -1;
        const int low = high >= 0 ? platform::HexDigitValue(linkName[i + 3]) : -1;
        if (linkName.compare(i, 2, "\\x") == 0 && low >= 0) {
            label.push_back(static_cast<char>(high * 16 + low));
            i += 3;
        } else {
            label.push_back(linkName[i]);
        }
    }
    return label;
}

// The kernel's name of the device a mount source names (/dev/sdb1, /dev/mapper/x -> dm-0).
std::string DeviceName(const std::string& devRoot, const std::string& source) {
    std::error_code error;
    const fs::path resolved = fs::canonical(devRoot + source, error);
    return (error ? fs::path(source) : resolved).filename().string();
}

std::string LabelOf(const std::string& labels, const std::string& deviceName) {
    std::error_code error;
    for (fs::directory_iterator link(labels, error), end; !error && link != end;
         link.increment(error)) {
        const fs::path target = fs::read_symlink(link->path(), error);
        if (!error && target.filename() == deviceName)
            return DecodedLabel(link->path().filename().string());
        error.clear();
    }
    return {};
}

// The non-empty parts of text between separators.
std::vector<std::string> Split(const std::string& text, std::string_view separators) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text + std::string(1, separators[0])) {
        if (separators.find(c) == std::string_view::npos) {
            part.push_back(c);
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    return parts;
}

// The parts of a share's name, written with either slash: "//server/share/folder" gives
// server, share, folder.
std::vector<std::string> ShareParts(const std::string& source) { return Split(source, "/\\"); }

// A share "C$" is the whole of drive C: of the machine that offers it.
char NamedDrive(const platform::MountInfoEntry& mount, VolumeKind kind,
                const WindowsVolumeRoots& roots) {
    if (kind == VolumeKind::Share) {
        const std::vector<std::string> parts = ShareParts(mount.source);
        if (parts.size() < 2 || parts[1].size() != 2 || parts[1][1] != '$') return 0;
        return DriveLetterIn(parts[1].substr(0, 1));
    }
    if (!mount.source.starts_with("/dev/")) return 0;
    return DriveLetterIn(LabelOf(roots.labels, DeviceName(roots.devRoot, mount.source)));
}

// The folder of the volume that the mount shows: a bind mount's root, or the folder a share
// was mounted from ("//server/share/Tools").
std::string FolderShown(const platform::MountInfoEntry& mount, VolumeKind kind) {
    if (kind == VolumeKind::Share) {
        const std::vector<std::string> parts = ShareParts(mount.source);
        std::string folder;
        for (size_t i = 2; i < parts.size(); ++i) folder += "/" + parts[i];
        if (!folder.empty()) return folder;
    }
    return mount.root == "/" ? std::string() : mount.root;
}

std::optional<std::string> NameProblem(const std::string& name) {
    const std::wstring wide = platform::LocaleToWide(name);
    for (const wchar_t c : wide) {
        if (c < 0x20) return "the name '" + name + "' holds a control character";
        if (std::wstring_view(L"<>:\"\\|?*").find(c) != std::wstring_view::npos)
            return "the name '" + name + "' holds '" + platform::WideToLocale({&c, 1}) +
                   "', which Windows does not allow in a name";
    }
    if (wide.ends_with(L'.') || wide.ends_with(L' '))
        return "the name '" + name + "' ends with a " + (wide.ends_with(L'.') ? "dot" : "blank") +
               ", which Windows drops from a name";
    // The stored form of a rule would read these as the folders they stand for.
    for (const std::string_view placeholder : {"%SystemDrive%", "%SystemRoot%", "%ProgramFiles%"})
        if (name.find(placeholder) != std::string::npos)
            return "the name '" + name + "' holds " + std::string(placeholder) +
                   ", which a path rule reads as a folder of the workstation";
    return std::nullopt;
}

std::optional<std::string> FirstNameProblem(const std::string& pathInVolume) {
    for (const std::string& name : Split(pathInVolume, "/"))
        if (auto problem = NameProblem(name)) return problem;
    return std::nullopt;
}

std::wstring WithBackslashes(const std::string& path) {
    std::wstring windows = platform::LocaleToWide(path.empty() ? "/" : path);
    for (wchar_t& c : windows)
        if (c == L'/') c = L'\\';
    return windows;
}

VolumeLocation Refused(std::string reason) {
    VolumeLocation location;
    location.reason = std::move(reason);
    return location;
}

}  // namespace

WindowsVolumeRoots WindowsVolumeRootsUnder(const std::string& root) {
    return {root + "/proc/self/mountinfo", root + "/dev/disk/by-label", root + "/run/udev/data",
            root};
}

VolumeLocation LocateOnWindowsVolume(const std::string& linuxPath,
                                     const WindowsVolumeRoots& roots) {
    const std::string file = ResolvedPath(linuxPath);
    // Compared with the file's resolved path, so resolved the same way.
    const std::string devRoot = roots.devRoot.empty() ? "" : ResolvedPath(roots.devRoot);
    std::ifstream table(roots.mountInfo);
    if (!table)
        return Refused("cannot be placed on a volume: the mount table " + roots.mountInfo +
                       " cannot be read: " + std::strerror(errno));
    std::optional<platform::MountInfoEntry> holder;
    size_t holderDepth = 0;
    std::string line;
    while (std::getline(table, line)) {
        platform::MountInfoEntry mount;
        if (!platform::ParseMountInfoLine(line, mount)) continue;
        const std::string location = MountLocation(devRoot, mount.mountPoint);
        // The later of two mounts at one place is the one on top.
        if (Holds(location, file) && (!holder || location.size() >= holderDepth)) {
            holderDepth = location.size();
            holder = std::move(mount);
        }
    }
    if (!holder) return Refused(std::string("is on no mounted file system; ") + kAdvice);
    const VolumeKind kind = KindOf(*holder, roots);
    if (kind == VolumeKind::Other)
        return Refused("is on a Linux file system (" + holder->type + "); " + kAdvice);
    if (kind == VolumeKind::UnknownFuse)
        return Refused("is on a FUSE file system (" + holder->type +
                       ") that is not known to be NTFS; " + kAdvice);

    const std::string inVolume =
        FolderShown(*holder, kind) + (holderDepth == 1 ? file : file.substr(holderDepth));
    if (auto problem = FirstNameProblem(inVolume))
        return Refused("cannot be named on Windows: " + *problem);
    VolumeLocation located;
    located.found = true;
    located.volume = {holder->mountPoint, holder->source, holder->type,
                      NamedDrive(*holder, kind, roots)};
    located.pathInVolume = WithBackslashes(inVolume);
    return located;
}

std::wstring WindowsPathOnDrive(std::wstring_view pathInVolume, char drive, char systemDrive) {
    if (drive != systemDrive)
        return std::wstring{static_cast<wchar_t>(drive), L':'} += pathInVolume;
    const size_t nameEnd = std::min(pathInVolume.find(L'\\', 1), pathInVolume.size());
    const std::wstring_view firstFolder = pathInVolume.substr(1, nameEnd - 1);
    const std::wstring_view rest = pathInVolume.substr(nameEnd);
    if (platform::EqualsIgnoringAsciiCase(firstFolder, L"Program Files"))
        return L"%ProgramFiles%" + std::wstring(rest);
    if (platform::EqualsIgnoringAsciiCase(firstFolder, L"Windows"))
        return L"%SystemRoot%" + std::wstring(rest);
    return L"%SystemDrive%" + std::wstring(pathInVolume);
}

char DriveLetterIn(std::string_view text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[1] != ':')) return 0;
    const char letter = platform::AsciiUpper(text[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

char DriveLetterChoices::Find(const WindowsVolume& volume) const {
    const auto choice = choices_.find({volume.mountPoint, volume.source});
    return choice == choices_.end() ? 0 : choice->second;
}

void DriveLetterChoices::Remember(const WindowsVolume& volume, char drive) {
    choices_[{volume.mountPoint, volume.source}] = drive;
}
