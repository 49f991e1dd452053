// velmora-cfg add-path --from-file: a file picked on a Windows volume mounted on this desktop
// gives the rule its path on the workstations; a file of this desktop's own file systems is
// refused with the reason and the configuration is not changed. The mount table is faked under
// VELMORA_SYSTEM_ROOT.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::WriteFileAndFolders;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

namespace fs = std::filesystem;

// A desktop with an NTFS disk labelled C, an unlabelled FAT stick and its own ext4 root.
class AddPathFromFile : public testing::Test {
protected:
    // The fake mount table puts ext4 on the root, ntfs3 from sdb1 on /mnt/win and vfat from sdc1
    // on the stick's folder. The by-label links tie sdb1 to the label C and sdc1 to STICK. The
    // variable is set before the first run so that every run of the tool reads this table, and
    // "new" must succeed, since every test compares against the file it makes.
    void SetUp() override {
        WriteFileAndFolders(Root() + "/proc/self/mountinfo",
                            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "36 22 8:17 / /mnt/win rw - ntfs3 /dev/sdb1 rw\n"
                            "37 22 8:33 / /media/ann/STICK rw - vfat /dev/sdc1 rw\n");
        fs::create_directories(Root() + "/dev/disk/by-label");
        // The link targets are relative, resolved from by-label two folders up, so they point into
        // the fake dev folder and not the real one.
        fs::create_symlink("../../sdb1", Root() + "/dev/disk/by-label/C");
        fs::create_symlink("../../sdc1", Root() + "/dev/disk/by-label/STICK");
        for (const std::string file : {kTool, kStickApp, kLinuxApp, kDevice})
            WriteFileAndFolders(Root() + file, "abc");
        setenv("VELMORA_SYSTEM_ROOT", Root().c_str(), 1);
        ASSERT_EQ(Run({"new", cfg}).exitCode, 0);
    }
    // Unset so that later tests in this process read the real system again.
    void TearDown() override { unsetenv("VELMORA_SYSTEM_ROOT"); }

    // Run adds AdministratorKeys() to every command and runs the tool in the temporary folder, so
    // relative paths resolve there.
    ToolRun Run(const std::vector<std::string>& arguments) {
        return tool_testing::RunTool(With(arguments, AdministratorKeys()), dir.Path());
    }
    std::string Root() const { return (dir / "root").string(); }
    // Pairs verifies with the administrator's public key and returns the stored pairs, which is
    // how the tests read each rule's name and stored value.
    std::string Pairs() {
        return tool_testing::RunTool(
                   {"show", cfg, "--pairs", "--public-key", AdministratorPublicKeyPath()},
                   dir.Path())
            .out;
    }

    static constexpr const char* kTool = "/mnt/win/Program Files/Vendor/tool.exe";
    static constexpr const char* kStickApp = "/media/ann/STICK/Tools/app.exe";
    static constexpr const char* kLinuxApp = "/home/ann/app.exe";
    // "con" is on the Windows volume and exists here, yet as a Windows file name it is refused by
    // the path check.
    static constexpr const char* kDevice = "/mnt/win/Tools/con";

    testing_support::TempDir dir;
    const std::string cfg = (dir / "site.cfg").string();
};

// The stored value abbreviates the start of the path: "*p" for the program files folder, "*d" for
// the system drive, and "?r" in front when --recursive is given. The stick's label names no drive,
// so its path starts at the system drive unless --drive names one.
TEST_F(AddPathFromFile, TheRuleGetsTheFilesWindowsPath) {
    const struct {
        std::vector<std::string> options;
        const char* name;
        const char* value;
    } cases[] = {
        // the label names the system drive C:
        {{"--from-file", Root() + kTool},
         "%ProgramFiles%\\Vendor\\tool.exe",
         "*p\\Vendor\\tool.exe"},
        {{"--from-file", Root() + kTool, "--recursive"},
         "%ProgramFiles%\\Vendor\\tool.exe",
         "?r*p\\Vendor\\tool.exe"},
        // --drive says otherwise
        {{"--from-file", Root() + kTool, "--drive", "d:"},
         "D:\\Program Files\\Vendor\\tool.exe",
         "D:\\Program Files\\Vendor\\tool.exe"},
        // a label that names no drive: C: unless --drive gives one
        {{"--from-file", Root() + kStickApp},
         "%SystemDrive%\\Tools\\app.exe",
         "*d\\Tools\\app.exe"},
        {{"--drive", "E", "--from-file", Root() + kStickApp},
         "E:\\Tools\\app.exe",
         "E:\\Tools\\app.exe"},
    };
    // Every case adds to the same file, so the nth case's rule is Application n: the first case's
    // rule is Application1, the fifth case's is Application5.
    int number = 0;
    for (const auto& c : cases) {
        const ToolRun added = Run(With({"add-path", cfg}, c.options));
        ASSERT_EQ(added.exitCode, 0) << c.name << added.err;
        const std::string app = "Application" + std::to_string(++number);
        const std::string pairs = Pairs();
        EXPECT_THAT(pairs, HasSubstr(app + "_name=" + c.name + "\n"));
        EXPECT_THAT(pairs, HasSubstr(app + "_ruleValue=" + c.value + "\n"));
    }
}

// File problems exit with 1 and end by saying the file was not changed; wrong usage exits with 2.
// The device case only checks for the reason, because that check runs on the Windows path after
// the file was found.
TEST_F(AddPathFromFile, RefusalsLeaveTheFileAsItWas) {
    const std::string notChanged = "; " + cfg + " was not changed\n";
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--from-file", Root() + kLinuxApp},
         1,
         Root() + kLinuxApp +
             ": is on a Linux file system (ext4); a path rule names a file on the Windows "
             "workstations: type its Windows path, or pick the file on a mounted Windows volume" +
             notChanged},
        {{"--from-file", Root() + "/mnt/win/missing.exe"},
         1,
         Root() + "/mnt/win/missing.exe: No such file or directory" + notChanged},
        // the path check runs on the Windows path
        {{"--from-file", Root() + kDevice}, 1, "reserved device names cannot be used"},
        {{"C:\\x.exe", "--from-file", Root() + kTool}, 2, "give PATH or --from-file, not both"},
        {{"C:\\x.exe", "--drive", "D:"}, 2, "--drive goes with --from-file"},
        {{"--from-file", Root() + kTool, "--drive", "DE"},
         2,
         "--drive takes a drive letter such as D:, not 'DE'"},
        {{"--from-file", ""}, 2, "--from-file needs a path"},
        {{}, 2, "expects FILE PATH, or FILE --from-file LOCAL-FILE"},
    };
    // The file is read once: since every case is refused, it must stay byte for byte the same
    // after each one.
    const std::string before = ReadFileBytes(cfg);
    for (const auto& c : cases) {
        const ToolRun refused = Run(With({"add-path", cfg}, c.options));
        EXPECT_EQ(refused.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(refused.err, HasSubstr(c.message));
        EXPECT_EQ(ReadFileBytes(cfg), before) << c.message;
    }
}

}  // namespace
