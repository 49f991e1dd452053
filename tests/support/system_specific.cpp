// What differs between systems in the tests' handling of files: access rights, locks, links.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/test_support.h"

namespace testing_support {

namespace {
mode_t PermissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
}  // namespace

std::string MissingFileReason() { return std::strerror(ENOENT); }

std::string PosixReason(int error) { return std::strerror(error); }

std::string FixedCreationTimeText() { return "Saturday, December 12, 2026 09:05:07"; }

bool OnlyOwnerMayAccess(const std::filesystem::path& path) { return PermissionsOf(path) == 0600; }

bool OwnerMayReadAndWrite(const std::filesystem::path& path) {
    return (PermissionsOf(path) & 0600) == 0600;
}

void LetOthersRead(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms(0644));
}

std::string PathNobodyMayWrite(const TempDir& dir) {
    // The system refuses new files in /sys to everyone, root included.
    if (geteuid() == 0) return "/sys/velmora-test.cfg";
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms(0555));
    return (dir / "ro" / "site.cfg").string();
}

HeldAsASaveHoldsIt::HeldAsASaveHoldsIt(const std::filesystem::path& path)
    : handle_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    held_ = handle_ >= 0 && flock(static_cast<int>(handle_), LOCK_EX) == 0;
}

HeldAsASaveHoldsIt::~HeldAsASaveHoldsIt() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
    struct stat first {
    }, second{};
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

unsigned NamesOfFile(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_nlink) : 0;
}

}  // namespace testing_support
