// Key discovery on Windows: beside the program, then on removable and CD-ROM drives in
// drive-letter order. The drive list and drive types are faked; each faked drive root is a
// real folder so that keys can be put on it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keys/key_discovery.h"
#include "keys/key_file.h"
#include "keys/key_state.h"
#include "keys/key_status_text.h"
#include "keys/windows/removable_drives.h"
#include "tests/keys/key_fixtures.h"

using key_fixtures::Read;

namespace {

// Drives as GetLogicalDriveStringsW and GetDriveTypeW would report them.
class FakeDrives {
public:
    FakeDrives() : previous_(SetDriveQueries(Queries())) {}
    FakeDrives(const FakeDrives&) = delete;
    FakeDrives& operator=(const FakeDrives&) = delete;
    ~FakeDrives() { SetDriveQueries(std::move(previous_)); }

    // Adds a drive whose root is root (with its trailing backslash).
    void Add(const std::string& root, UINT type) { drives_.push_back({root, type}); }
    // Makes the drive list as long as the system's answer for so many drives would be.
    void Answer(DWORD length) { forcedLength_ = length; }
    int typeQueries = 0;

    DriveQueries Queries() {
        return {[this](DWORD capacity, wchar_t* buffer) { return List(capacity, buffer); },
                [this](const wchar_t* root) { return TypeOf(root); }};
    }

private:
    DWORD List(DWORD capacity, wchar_t* buffer) {
        std::wstring list;
        for (const auto& drive : drives_)
            list += std::wstring(drive.root.begin(), drive.root.end()) + L'\0';
        if (forcedLength_) return forcedLength_;
        if (list.size() + 1 > capacity) return static_cast<DWORD>(list.size() + 1);
        std::copy(list.begin(), list.end(), buffer);
        buffer[list.size()] = L'\0';
        return static_cast<DWORD>(list.size());
    }

    UINT TypeOf(const wchar_t* root) {
        ++typeQueries;
        for (const auto& drive : drives_)
            if (std::wstring(drive.root.begin(), drive.root.end()) == root) return drive.type;
        return DRIVE_NO_ROOT_DIR;
    }

    struct Drive {
        std::string root;
        UINT type;
    };
    std::vector<Drive> drives_;
    DWORD forcedLength_ = 0;
    DriveQueries previous_;
};

class KeyDiscoveryWindows : public testing::Test {
protected:
    KeyDiscoveryWindows() {
        record.PublicKeyPresent = true;
        const std::string key = Read("rsa2048-public.der");
        record.publicKey.assign(key.begin(), key.end());
        roots.programDirectory = Folder("program");
    }

    // A folder standing for a drive root or the program's directory, with its backslash.
    std::string Folder(const std::string& name) {
        std::filesystem::create_directories(temp / name);
        return (temp / name).string() + "\\";
    }

    static void PutPrivateKey(const std::string& directory,
                              const std::string& fixture = "rsa2048-private.der") {
        testing_support::WriteFileBytes(directory + "vm-private.key", Read(fixture));
    }

    testing_support::TempDir temp;
    FakeDrives drives;
    KeyDiscoveryRoots roots;
    KeyRecord record;
};

}  // namespace

TEST_F(KeyDiscoveryWindows, RemovableAndCdRomDrivesInTheSystemsOrderOnly) {
    drives.Add("A:\\", DRIVE_REMOVABLE);
    drives.Add("C:\\", DRIVE_FIXED);
    drives.Add("D:\\", DRIVE_CDROM);
    drives.Add("E:\\", DRIVE_REMOVABLE);
    drives.Add("M:\\", DRIVE_REMOTE);
    drives.Add("R:\\", DRIVE_RAMDISK);
    drives.Add("X:\\", DRIVE_UNKNOWN);
    EXPECT_EQ(RemovableDriveRoots(drives.Queries()),
              (std::vector<std::string>{"A:\\", "D:\\", "E:\\"}));
    EXPECT_EQ(KeyCandidateDirectories(roots),
              (std::vector<std::string>{roots.programDirectory, "A:\\", "D:\\", "E:\\"}));
}

TEST_F(KeyDiscoveryWindows, ADriveListThatDoesNotFitOrIsEmptyGivesNoDrive) {
    drives.Add("E:\\", DRIVE_REMOVABLE);
    drives.Answer(256);
    EXPECT_TRUE(RemovableDriveRoots(drives.Queries()).empty());
    drives.Answer(0);
    FakeDrives none;
    EXPECT_TRUE(RemovableDriveRoots(none.Queries()).empty());
    EXPECT_EQ(none.typeQueries, 0);
}

TEST_F(KeyDiscoveryWindows, TheProgramsDirectoryWinsThenTheFirstDrive) {
    const std::string stickA = Folder("A"), stickE = Folder("E");
    drives.Add(stickA, DRIVE_REMOVABLE);
    drives.Add(stickE, DRIVE_REMOVABLE);
    PutPrivateKey(stickA);
    PutPrivateKey(stickE);
    LoadKeys(record, roots);
    EXPECT_TRUE(record.PrivateKeyFound);
    EXPECT_EQ(GetKeyLocation(), stickA);
    EXPECT_EQ(KeyStatusText(true), L" [ using private key found on " +
                                       std::wstring(stickA.begin(), stickA.end()) + L" ]");

    PutPrivateKey(roots.programDirectory);
    KeyRecord again = record;
    LoadKeys(again, roots);
    EXPECT_EQ(GetKeyLocation(), roots.programDirectory);
}

TEST_F(KeyDiscoveryWindows, AKeyOfAnotherPairIsPassedOverAndAFixedDiskNeverSearched) {
    const std::string fixedDisk = Folder("D"), cd = Folder("F");
    drives.Add(fixedDisk, DRIVE_FIXED);
    drives.Add(cd, DRIVE_CDROM);
    PutPrivateKey(fixedDisk);
    PutPrivateKey(cd, "rsa1024-private.der");
    LoadKeys(record, roots);
    EXPECT_FALSE(record.PrivateKeyFound);
    EXPECT_EQ(GetKeyLocation(), "");
    EXPECT_EQ(KeyStatusText(false), L" [ WARNING: Private Key not found. Using default key pair ]");
}

TEST_F(KeyDiscoveryWindows, AnEmptyOrMissingDriveIsAnErrorCodeNotASystemDialog) {
    // No such drive letter on this machine: the open fails at once with a code. A real empty
    // drive answers ERROR_NOT_READY the same way, because system error boxes are off.
    uint8_t buffer[PRIVATE_KEY_CAPACITY];
    uint32_t length = 99;
    wchar_t unused = L'\0';
    for (wchar_t letter = L'Z'; letter > L'C'; --letter) {
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) {
            unused = letter;
            break;
        }
    }
    ASSERT_NE(unused, L'\0');
    const std::string root = {static_cast<char>(unused), ':', '\\'};
    const uint32_t code = static_cast<uint32_t>(
        LoadKeyFromLocation(buffer, sizeof buffer, length, root, KeyKind::Private).status);
    // Windows says the path is not there; Wine says the file is not.
    EXPECT_TRUE(code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ||
                code == ERROR_NOT_READY || code == ERROR_INVALID_DRIVE)
        << code;
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(GetThreadErrorMode() & SEM_FAILCRITICALERRORS, 0u) << "the error mode is restored";
}
