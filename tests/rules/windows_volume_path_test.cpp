#include "rules/windows_volume_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A desktop with Windows disks and shares mounted beside its own file systems, laid out in a
// temporary folder as WindowsVolumeRootsUnder reads it.
class MountedVolumes : public testing::Test {
protected:
    void SetUp() override {
        testing_support::WriteFileAndFolders(
            Root() + "/proc/self/mountinfo",
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "36 22 8:17 / /mnt/win rw,relatime shared:5 - ntfs3 /dev/sdb1 rw,uid=1000\n"
            "37 22 8:33 / /media/ann/USB\\040STICK rw - vfat /dev/sdc1 rw\n"
            "38 22 0:50 / /mnt/ws1 rw - cifs //ws1/C$ rw\n"
            "39 22 0:51 / /mnt/tools rw - smb3 //server/tools/bin rw\n"
            "40 36 8:49 / /mnt/win/Data rw - ntfs3 /dev/sdd1 rw\n"
            "41 22 8:17 /Program\\040Files /opt/pf rw - ntfs3 /dev/sdb1 rw\n"
            "42 22 8:65 / /mnt/ntfs-3g rw - fuseblk /dev/sde1 rw,allow_other\n"
            "43 22 8:81 / /mnt/other-fuse rw - fuseblk /dev/sdf1 rw\n"
            "44 22 8:97 / /mnt/over rw - ext4 /dev/sdg1 rw\n"
            "45 44 8:98 / /mnt/over rw - exfat /dev/sdg2 rw\n"
            "garbage that is no mount\n");
        Label("C", "sdb1");
        Label("STICK", "sdc1");
        Label("d\\x3a", "sdd1");
        testing_support::WriteFileAndFolders(
            Root() + "/run/udev/data/b8:65",
            "S:disk/by-uuid/0123456789ABCDEF\nE:ID_FS_TYPE=ntfs\n");
        testing_support::WriteFileAndFolders(Root() + "/run/udev/data/b8:81",
                                             "E:ID_FS_TYPE=ext4\n");
        fs::create_directories(Root() + "/mnt/win/Tools");
        fs::create_directories(Root() + "/home/ann");
        fs::create_directory_symlink(Root() + "/mnt/win", Root() + "/home/ann/win");
    }

    void Label(const std::string& name, const std::string& device) {
        fs::create_directories(Root() + "/dev/disk/by-label");
        fs::create_symlink("../../" + device, Root() + "/dev/disk/by-label/" + name);
    }

    std::string Root() const { return (dir_ / "root").string(); }

    // The Windows path of a file of the fake system, on its named drive or else on drive E:, or
    // the reason it has none.
    std::string Mapped(const std::string& file) const {
        const VolumeLocation location =
            LocateOnWindowsVolume(file, WindowsVolumeRootsUnder(Root()));
        if (!location.found) return location.reason;
        const char drive = location.volume.namedDrive ? location.volume.namedDrive : 'E';
        std::string text;
        for (const wchar_t c : WindowsPathOnDrive(location.pathInVolume, drive))
            text.push_back(static_cast<char>(c));
        return text;
    }

    testing_support::TempDir dir_;
};

constexpr char kAdvice[] =
    "; a path rule names a file on the Windows workstations: type its Windows path, or pick the "
    "file on a mounted Windows volume";

TEST_F(MountedVolumes, AFileGetsItsWindowsPathOrTheReasonItHasNone) {
    const struct {
        const char* file;
        std::string expected;
    } cases[] = {
        // the system drive, named by its label "C"
        {"/mnt/win/Program Files/Vendor/tool.exe", "%ProgramFiles%\\Vendor\\tool.exe"},
        {"/mnt/win/program files/tool.exe", "%ProgramFiles%\\tool.exe"},
        {"/mnt/win/Program Files (x86)/tool.exe", "%SystemDrive%\\Program Files (x86)\\tool.exe"},
        {"/mnt/win/WINDOWS/System32/app.exe", "%SystemRoot%\\System32\\app.exe"},
        {"/mnt/win/Tools/app.exe", "%SystemDrive%\\Tools\\app.exe"},
        {"/mnt/win/Tools/../Tools/./app.exe", "%SystemDrive%\\Tools\\app.exe"},
        // a link of this desktop's own into the volume is followed
        {"/home/ann/win/Tools/app.exe", "%SystemDrive%\\Tools\\app.exe"},
        // mounted inside it, the deeper mount wins: label "d:" written by udev as d\x3a
        {"/mnt/win/Data/Program Files/app.exe", "D:\\Program Files\\app.exe"},
        // a bind mount of the system drive's Program Files folder
        {"/opt/pf/Vendor/tool.exe", "%ProgramFiles%\\Vendor\\tool.exe"},
        // a label that is no drive letter, and a blank escaped in the mount point
        {"/media/ann/USB STICK/Apps/a.exe", "E:\\Apps\\a.exe"},
        // the administrative share C$ is drive C:; another share's folder comes with its files
        {"/mnt/ws1/Windows/notepad.exe", "%SystemRoot%\\notepad.exe"},
        {"/mnt/tools/app.exe", "E:\\bin\\app.exe"},
        // ntfs-3g, told by udev's probe of its device; a FUSE volume of another kind is refused
        {"/mnt/ntfs-3g/app.exe", "E:\\app.exe"},
        {"/mnt/other-fuse/app.exe",
         "is on a FUSE file system (fuseblk) that is not known to be NTFS" + std::string(kAdvice)},
        // of two mounts at one place, the later is on top
        {"/mnt/over/app.exe", "E:\\app.exe"},
        {"/home/ann/app.exe", "is on a Linux file system (ext4)" + std::string(kAdvice)},
        // a mount point whose name begins another's holds nothing of the other
        {"/mnt/windows-backup/app.exe", "is on a Linux file system (ext4)" + std::string(kAdvice)},
        // names Windows cannot hold
        {"/mnt/win/Tools/a:b.exe",
         "cannot be named on Windows: the name 'a:b.exe' holds ':', "
         "which Windows does not allow in a name"},
        {"/mnt/win/Tools/a\\b.exe",
         "cannot be named on Windows: the name 'a\\b.exe' holds '\\', "
         "which Windows does not allow in a name"},
        {"/mnt/win/Tools./app.exe",
         "cannot be named on Windows: the name 'Tools.' ends with a "
         "dot, which Windows drops from a name"},
        {"/mnt/win/Tools/app.exe ",
         "cannot be named on Windows: the name 'app.exe ' ends with a "
         "blank, which Windows drops from a name"},
        {"/mnt/win/Tools/a\tb.exe",
         "cannot be named on Windows: the name 'a\tb.exe' holds a control character"},
        {"/mnt/win/%SystemRoot%/app.exe",
         "cannot be named on Windows: the name '%SystemRoot%' holds %SystemRoot%, which a path "
         "rule reads as a folder of the workstation"},
    };
    for (const auto& c : cases) EXPECT_EQ(Mapped(Root() + c.file), c.expected) << c.file;
}

TEST_F(MountedVolumes, AFileOnNoMountOrWithoutAMountTableIsRefused) {
    EXPECT_EQ(Mapped((dir_ / "elsewhere/app.exe").string()),
              "is on no mounted file system" + std::string(kAdvice));
    fs::remove(Root() + "/proc/self/mountinfo");
    EXPECT_EQ(Mapped(Root() + "/mnt/win/app.exe"),
              "cannot be placed on a volume: the mount table " + Root() +
                  "/proc/self/mountinfo cannot be read: No such file or directory");
}

TEST_F(MountedVolumes, TheVolumeIsNamedByItsMountPointAndSource) {
    const VolumeLocation location = LocateOnWindowsVolume(Root() + "/media/ann/USB STICK/a.exe",
                                                          WindowsVolumeRootsUnder(Root()));
    ASSERT_TRUE(location.found);
    EXPECT_EQ(location.volume.mountPoint, "/media/ann/USB STICK");
    EXPECT_EQ(location.volume.source, "/dev/sdc1");
    EXPECT_EQ(location.volume.type, "vfat");
    EXPECT_EQ(location.volume.namedDrive, 0);
    EXPECT_EQ(location.pathInVolume, L"\\a.exe");
}

TEST(WindowsPathOnDrive, PlaceholdersStandOnlyForTheSystemDrive) {
    const struct {
        const wchar_t* inVolume;
        char drive;
        char systemDrive;
        const wchar_t* expected;
    } cases[] = {
        {L"\\Program Files\\x.exe", 'D', 'C', L"D:\\Program Files\\x.exe"},
        {L"\\Windows\\x.exe", 'D', 'C', L"D:\\Windows\\x.exe"},
        {L"\\Program Files\\x.exe", 'D', 'D', L"%ProgramFiles%\\x.exe"},
        {L"\\Tools\\x.exe", 'D', 'D', L"%SystemDrive%\\Tools\\x.exe"},
        {L"\\Windowsx\\x.exe", 'C', 'C', L"%SystemDrive%\\Windowsx\\x.exe"},
        {L"\\x.exe", 'C', 'C', L"%SystemDrive%\\x.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsPathOnDrive(c.inVolume, c.drive, c.systemDrive), c.expected)
            << c.drive << c.inVolume;
}

TEST(DriveLetterIn, TakesOneLetterWithOrWithoutAColon) {
    const struct {
        const char* text;
        char drive;
    } cases[] = {{"C", 'C'},  {"c:", 'C'}, {"Z:", 'Z'}, {"", 0},  {"CD", 0},
                 {"C:\\", 0}, {"1:", 0},   {":", 0},    {"é", 0}, {"SYSTEM", 0}};
    for (const auto& c : cases) EXPECT_EQ(DriveLetterIn(c.text), c.drive) << c.text;
}

TEST(DriveLetterChoices, AreRememberedForTheSameMountPointAndSource) {
    DriveLetterChoices choices;
    const WindowsVolume stick{"/media/ann/STICK", "/dev/sdc1", "vfat"};
    EXPECT_EQ(choices.Find(stick), 0);
    choices.Remember(stick, 'F');
    EXPECT_EQ(choices.Find(stick), 'F');
    EXPECT_EQ(choices.Find({"/media/ann/STICK", "/dev/sdd1", "vfat"}), 0);
    EXPECT_EQ(choices.Find({"/media/ann/OTHER", "/dev/sdc1", "vfat"}), 0);
    choices.Remember(stick, 'G');
    EXPECT_EQ(choices.Find(stick), 'G');
}

}  // namespace
