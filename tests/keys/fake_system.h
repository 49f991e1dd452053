#pragma once
// A machine's mount table and sysfs block devices, faked inside a temporary folder:
//   /           sda1  fixed disk (removable 0)
//   /data       sda2  fixed disk
//   /media/user/STICK       sdb1  partition of a removable stick
//   /media/user/CD ROM      sr0   optical drive (no removable flag needed)
//   /media/user/ALPHA       sdc   removable card mounted whole
//   /run/user/1000          tmpfs
// Mount points lie under Root() ("devRoot"), and each has a folder ready for key files.
#include <filesystem>
#include <string>

#include "keys/key_discovery.h"
#include "tests/support/test_support.h"

class FakeSystem {
public:
    FakeSystem() {
        namespace fs = std::filesystem;
        AddDisk("sda", "0", {"sda1", "sda2"});
        AddDisk("sdb", "1", {"sdb1"});
        AddDisk("sdc", "1", {});
        fs::create_directories(dir_ / "sys/devices/sr0");  // no removable flag
        fs::create_directory_symlink("../../devices/sr0", dir_ / "sys/class/block/sr0");
        testing_support::WriteFileBytes(
            MountInfo(),
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
            "30 22 8:17 / /media/user/STICK rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
            "31 22 11:0 / /media/user/CD\\040ROM ro shared:6 - iso9660 /dev/sr0 ro\n"
            "32 22 8:32 / /media/user/ALPHA rw - vfat /dev/sdc rw\n"
            "33 22 0:40 / /run/user/1000 rw,nosuid - tmpfs tmpfs rw,size=100k\n"
            "34 22 8:2 / /data rw,relatime shared:2 - ext4 /dev/sda2 rw\n");
        for (const char* folder : {"program", "media/user/STICK", "media/user/CD ROM",
                                   "media/user/ALPHA", "run/user/1000", "data"})
            fs::create_directories(Root() + "/" + folder);
    }

    // With "/" at the end, as key discovery gives them.
    std::string ProgramDirectory() const { return Root() + "/program/"; }
    std::string Stick() const { return Root() + "/media/user/STICK/"; }
    std::string Cd() const { return Root() + "/media/user/CD ROM/"; }
    std::string Card() const { return Root() + "/media/user/ALPHA/"; }
    std::string FixedRoot() const { return Root() + "/"; }
    std::string FixedData() const { return Root() + "/data/"; }

    std::string Root() const { return (dir_ / "root").string(); }
    std::string MountInfo() const { return (dir_ / "mountinfo").string(); }
    std::string SysBlock() const { return (dir_ / "sys/class/block").string(); }
    KeyDiscoveryRoots Roots() const {
        return {ProgramDirectory(), MountInfo(), SysBlock(), Root()};
    }

private:
    // Like the kernel's sysfs: the disk's folder holds its removable flag and one folder per
    // partition; the class folder links to both.
    void AddDisk(const std::string& disk, const std::string& removable,
                 std::initializer_list<std::string> partitions) {
        namespace fs = std::filesystem;
        const fs::path device = dir_ / "sys/devices" / disk;
        fs::create_directories(device);
        fs::create_directories(dir_ / "sys/class/block");
        testing_support::WriteFileBytes(device / "removable", removable + "\n");
        fs::create_directory_symlink("../../devices/" + disk, dir_ / "sys/class/block" / disk);
        for (const std::string& partition : partitions) {
            fs::create_directories(device / partition);
            testing_support::WriteFileBytes(device / partition / "partition", "1\n");
            fs::create_directory_symlink("../../devices/" + disk + "/" + partition,
                                         dir_ / "sys/class/block" / partition);
        }
    }

    testing_support::TempDir temp_;
    std::filesystem::path dir_ = temp_.Path();
};
