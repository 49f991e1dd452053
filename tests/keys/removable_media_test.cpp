/*
 * Tests RemovableMountPoints, which reads a mountinfo file and a sysfs class/block folder and
 * returns the mount points of removable, optical and hotplug-bus disks, sorted by mount point. The
 * fixed machine comes from FakeSystem. FakeSysfs builds one device chain per disk, with subsystem
 * links, and mounts each disk or its partition on /media/<disk>.
 */
#include "keys/removable_media.h"

#include <gtest/gtest.h>

#include "tests/keys/fake_system.h"

// The table lists the mounts as STICK, CD ROM, ALPHA, but the result is sorted. sr0 has no
// removable flag yet is included, and the escaped \040 comes back as a space.
TEST(RemovableMedia, ListsRemovableAndOpticalMountsInMountPointOrder) {
    const FakeSystem system;
    const std::vector<std::string> expected = {"/media/user/ALPHA", "/media/user/CD ROM",
                                               "/media/user/STICK"};
    EXPECT_EQ(RemovableMountPoints(system.MountInfo(), system.SysBlock()), expected);
}

// A mount table that cannot be opened gives an empty list, not an error.
TEST(RemovableMedia, AnUnreadableMountTableGivesNoMedia) {
    const FakeSystem system;
    EXPECT_TRUE(RemovableMountPoints(system.Root() + "/no-such-table", system.SysBlock()).empty());
}

// The first three lines are skipped: one is not a mount line, one lacks the " - " separator, and
// one is blank. The last valid line is still used.
TEST(RemovableMedia, SkipsLinesItCannotRead) {
    const FakeSystem system;
    testing_support::WriteFileBytes(
        system.MountInfo(),
        "garbage\n"
        "30 22 8:17 / /media/user/STICK rw no-separator vfat /dev/sdb1\n"
        "\n"
        "30 22 8:17 / /media/user/STICK rw - vfat /dev/sdb1 rw\n");
    EXPECT_EQ(RemovableMountPoints(system.MountInfo(), system.SysBlock()),
              std::vector<std::string>{"/media/user/STICK"});
}

namespace {

// One disk of a faked sysfs: the chain of devices it hangs on, from the top of the device tree,
// each with the subsystem its "subsystem" link names ("" for none), then the disk's own folder.
struct Hop {
    const char* folder;
    const char* subsystem;
};

struct DiskCase {
    const char* what;
    std::vector<Hop> chain;
    // A partition's mountinfo source is found under this name through its own link in
    // sys/class/block.
    const char* disk;       // the kernel's name, as /sys/class/block lists it
    const char* removable;  // the disk's own flag
    const char* partition;  // mounted instead of the whole disk when given
    // Whether this disk's mount point must appear in the result.
    bool isMedium;
};

// Each instance owns its own temporary folder. Every Add appends one mount line to mountInfo_ and
// rewrites the whole table, so earlier disks stay mounted.
class FakeSysfs {
public:
    // Adds the disk under sys/devices, links it (and its partition) from sys/class/block, and
    // mounts it on /media/<disk>.
    void Add(const DiskCase& c) {
        namespace fs = std::filesystem;
        // The device path grows one hop at a time. A subsystem link is made only when the hop
        // names a subsystem and has no link yet, and it points into sys/bus by name.
        fs::path device = dir_.Path() / "sys/devices";
        for (const Hop& hop : c.chain) {
            device /= hop.folder;
            fs::create_directories(device);
            if (*hop.subsystem && !fs::is_symlink(device / "subsystem"))
                fs::create_directory_symlink(dir_.Path() / "sys/bus" / hop.subsystem,
                                             device / "subsystem");
        }
        // The disk's folder sits under the last hop's "block" folder, and the class link to it is
        // absolute.
        const fs::path disk = device / "block" / c.disk;
        fs::create_directories(disk);
        fs::create_directories(SysBlock());
        testing_support::WriteFileBytes(disk / "removable", std::string(c.removable) + "\n");
        fs::create_directory_symlink(disk, fs::path(SysBlock()) / c.disk);
        std::string mounted = c.disk;
        // With a partition, the partition gets its own folder, "partition" file and class link,
        // and is what gets mounted.
        if (*c.partition) {
            fs::create_directories(disk / c.partition);
            testing_support::WriteFileBytes(disk / c.partition / "partition", "1\n");
            fs::create_directory_symlink(disk / c.partition, fs::path(SysBlock()) / c.partition);
            mounted = c.partition;
        }
        // The mount point always uses the disk's name, but the source is /dev/<partition> when one
        // is given.
        mountInfo_ +=
            "40 22 8:0 / /media/" + std::string(c.disk) + " rw - vfat /dev/" + mounted + " rw\n";
        testing_support::WriteFileBytes(MountInfo(), mountInfo_);
    }

    std::string MountInfo() const { return (dir_.Path() / "mountinfo").string(); }
    std::string SysBlock() const { return (dir_.Path() / "sys/class/block").string(); }

private:
    testing_support::TempDir dir_;
    std::string mountInfo_;
};

// The PCI root has no subsystem link; the USB controller below it is on the pci bus.
const Hop kPci{"pci0000:00", ""};
const Hop kXhci{"0000:00:14.0", "pci"};

}  // namespace

// Sticks, USB disks and card readers that call themselves fixed are media all the same; a disk
// inside the machine stays out, whatever bus its controller is on.
TEST(RemovableMedia, ADiskOnAHotplugBusIsRemovableMediaWhateverItsFlagSays) {
    // The USB, SD, Memory Stick, FireWire and Thunderbolt disks all carry removable "0" but sit on
    // a hotplug bus somewhere in their chain, so they count as media. The USB stick with removable
    // "1" counts too, while the SATA, board NVMe and virtio disks do not.
    const DiskCase cases[] = {
        {"USB disk, partitioned",
         {kPci,
          kXhci,
          {"usb2", "usb"},
          {"2-1", "usb"},
          {"2-1:1.0", "usb"},
          {"host6", "scsi"},
          {"target6:0:0", "scsi"},
          {"6:0:0:0", "scsi"}},
         "sdd",
         "0",
         "sdd1",
         true},
        {"built-in SD card reader",
         {kPci,
          {"0000:00:1c.0", "pci"},
          {"0000:02:00.0", "pci"},
          {"rtsx_pci_sdmmc.0", "platform"},
          {"mmc_host", ""},
          {"mmc0", "mmc_host"},
          {"mmc0:aaaa", "mmc"}},
         "mmcblk0",
         "0",
         "mmcblk0p1",
         true},
        {"SD card on a system-on-chip's own controller, mounted whole",
         {{"platform", ""},
          {"fe320000.mmc", "platform"},
          {"mmc_host", ""},
          {"mmc1", "mmc_host"},
          {"mmc1:59b4", "mmc"}},
         "mmcblk1",
         "0",
         "",
         true},
        {"Memory Stick",
         {kPci, {"0000:00:1c.1", "pci"}, {"memstick0", "memstick"}},
         "mspblk0",
         "0",
         "mspblk0p1",
         true},
        {"FireWire disk",
         {kPci,
          {"0000:03:00.0", "pci"},
          {"fw1", "firewire"},
          {"fw1.0", "firewire"},
          {"host7", "scsi"},
          {"7:0:0:0", "scsi"}},
         "sde",
         "0",
         "sde1",
         true},
        {"Thunderbolt NVMe disk",
         {{"domain0", "thunderbolt"},
          {"0-0", "thunderbolt"},
          {"0-1", "thunderbolt"},
          {"0000:05:00.0", "pci"},
          {"nvme", ""},
          {"nvme1", "nvme"}},
         "nvme1n1",
         "0",
         "nvme1n1p1",
         true},
        {"USB stick that sets its flag",
         {kPci,
          kXhci,
          {"usb1", "usb"},
          {"1-2", "usb"},
          {"1-2:1.0", "usb"},
          {"host5", "scsi"},
          {"5:0:0:0", "scsi"}},
         "sdc",
         "1",
         "sdc1",
         true},
        {"SATA disk",
         {kPci, {"0000:00:17.0", "pci"}, {"ata1", ""}, {"host0", "scsi"}, {"0:0:0:0", "scsi"}},
         "sda",
         "0",
         "sda2",
         false},
        {"NVMe disk on the board",
         {kPci, {"0000:01:00.0", "pci"}, {"nvme", ""}, {"nvme0", "nvme"}},
         "nvme0n1",
         "0",
         "nvme0n1p2",
         false},
        {"virtio disk of a virtual machine",
         {kPci, {"0000:00:02.0", "pci"}, {"virtio1", "virtio"}},
         "vda",
         "0",
         "vda1",
         false},
    };
    // A fresh FakeSysfs for each case keeps one case's disks out of the next.
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSysfs sysfs;
        sysfs.Add(c);
        const std::vector<std::string> found =
            RemovableMountPoints(sysfs.MountInfo(), sysfs.SysBlock());
        EXPECT_EQ(found, c.isMedium ? std::vector<std::string>{"/media/" + std::string(c.disk)}
                                    : std::vector<std::string>{});
    }
}

// The bus is the device's own chain, not a neighbour's: a fixed disk beside a USB stick stays
// out, and the media come in mount-point order.
TEST(RemovableMedia, OnlyTheDisksOnAHotplugBusJoinTheFixedOnesAreLeftOut) {
    // Each disk has its own chain, so the SATA disk is judged by its own path and is not counted
    // with the USB disk beside it. The two media come back sorted by mount point: /media/mmcblk0,
    // then /media/sdb.
    FakeSysfs sysfs;
    sysfs.Add(
        {"USB disk",
         {kPci, kXhci, {"usb2", "usb"}, {"2-1", "usb"}, {"2-1:1.0", "usb"}, {"host6", "scsi"}},
         "sdb",
         "0",
         "sdb1",
         true});
    sysfs.Add({"SATA disk",
               {kPci, {"0000:00:17.0", "pci"}, {"ata1", ""}, {"host0", "scsi"}},
               "sda",
               "0",
               "sda1",
               false});
    sysfs.Add({"SD card",
               {kPci, {"0000:00:1c.0", "pci"}, {"mmc0", "mmc_host"}, {"mmc0:1", "mmc"}},
               "mmcblk0",
               "0",
               "mmcblk0p1",
               true});
    EXPECT_EQ(RemovableMountPoints(sysfs.MountInfo(), sysfs.SysBlock()),
              (std::vector<std::string>{"/media/mmcblk0", "/media/sdb"}));
}
