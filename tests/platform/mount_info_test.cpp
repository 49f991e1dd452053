#include "platform/mount_info.h"

#include <gtest/gtest.h>

#include <string>

TEST(MountInfo, ReadsTheFieldsAfterTheOptionalOnesUnescaped) {
    const struct {
        const char* line;
        const char* mountPoint;
        const char* type;
        const char* source;
        const char* superOptions;
    } cases[] = {
        {"22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro", "/", "ext4",
         "/dev/sda1", "rw,errors=remount-ro"},
        {"32 22 8:32 / /media/user/ALPHA rw - vfat /dev/sdc rw", "/media/user/ALPHA", "vfat",
         "/dev/sdc", "rw"},
        // several optional fields, and escapes of a blank, a tab, a backslash and a line feed
        {"31 22 11:0 / /media/user/CD\\040ROM ro shared:6 master:2 unbindable - iso9660 "
         "/dev/disk/by-label/A\\011B\\134C ro\\012",
         "/media/user/CD ROM", "iso9660", "/dev/disk/by-label/A\tB\\C", "ro\n"},
        // a backslash that starts no escape of three octal digits stays
        {"40 22 0:50 / /mnt/a\\b\\08\\12 rw - tmpfs x\\ rw", "/mnt/a\\b\\08\\12", "tmpfs", "x\\",
         "rw"},
        // an empty source leaves two blanks in a row; the fields after it keep their places
        {"23 28 0:22 / /proc rw,relatime - proc  rw,hidepid=2", "/proc", "proc", "",
         "rw,hidepid=2"},
        // a field after the super options, as a later kernel might add, is left alone
        {"24 1 0:5 / /run rw - tmpfs tmpfs rw future", "/run", "tmpfs", "tmpfs", "rw"},
    };
    for (const auto& c : cases) {
        platform::MountInfoEntry entry;
        ASSERT_TRUE(platform::ParseMountInfoLine(c.line, entry)) << c.line;
        EXPECT_EQ(entry.mountPoint, c.mountPoint) << c.line;
        EXPECT_EQ(entry.type, c.type) << c.line;
        EXPECT_EQ(entry.source, c.source) << c.line;
        EXPECT_EQ(entry.superOptions, c.superOptions) << c.line;
    }
}

TEST(MountInfo, RefusesLinesWithoutThatShape) {
    const char* const lines[] = {
        "",
        "garbage",
        "30 22 8:17 / /media/user/STICK rw no-separator vfat /dev/sdb1",  // no "-"
        "30 22 8:17 / /media/user/STICK rw - vfat /dev/sdb1",             // no super options
        "30 22 8:17 / /media/user/STICK - vfat /dev/sdb1 rw",             // no mount options
        "30 22 8:17 /  /media/user/STICK rw - vfat /dev/sdb1 rw",  // two blanks: no mount point
    };
    for (const char* line : lines) {
        platform::MountInfoEntry entry;
        EXPECT_FALSE(platform::ParseMountInfoLine(line, entry)) << line;
    }
}

TEST(MountInfo, ReadsTheDeviceAndTheFolderABindMountShows) {
    const struct {
        const char* line;
        const char* device;
        const char* root;
    } cases[] = {
        {"36 22 8:17 / /mnt/win rw - ntfs3 /dev/sdb1 rw", "8:17", "/"},
        {"37 22 8:17 /Program\\040Files /opt/pf rw - ntfs3 /dev/sdb1 rw", "8:17", "/Program Files"},
    };
    for (const auto& c : cases) {
        platform::MountInfoEntry entry;
        ASSERT_TRUE(platform::ParseMountInfoLine(c.line, entry)) << c.line;
        EXPECT_EQ(entry.device, c.device) << c.line;
        EXPECT_EQ(entry.root, c.root) << c.line;
    }
}
