#include <unistd.h>

#include "tests/support/test_support.h"

namespace testing_support {

std::string PathNobodyMayWrite(const TempDir& dir) {
    // The system refuses new files in /sys to everyone, root included.
    if (geteuid() == 0) return "/sys/velmora-test.cfg";
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms(0555));
    return (dir / "ro" / "site.cfg").string();
}

}  // namespace testing_support
