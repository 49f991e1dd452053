#pragma once
// The kernel's table of mounts, /proc/self/mountinfo. Each line reads
//   id parent major:minor root mount-point options [optional fields...] - type source super-options
// with one blank between fields; a blank, tab, line feed or backslash inside a field is written
// as \ooo (octal).
#include <string>
#include <string_view>

namespace platform {

struct MountInfoEntry {
    std::string device;        // major:minor of the mounted device, "8:17"
    std::string root;          // unescaped; the folder of the file system mounted here: "/"
                               // unless a bind mount shows only part of it
    std::string mountPoint;    // unescaped
    std::string type;          // "ext4", "vfat", "proc"...
    std::string source;        // unescaped; "" when the mount was given an empty source
    std::string superOptions;  // unescaped, comma-separated: "rw,hidepid=2"
};

// Reads one line of the table, without its line feed; false, and entry unspecified, for a line
// that does not have that shape.
bool ParseMountInfoLine(std::string_view line, MountInfoEntry& entry);

}  // namespace platform
