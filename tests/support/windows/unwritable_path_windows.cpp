#include <windows.h>

#include "tests/support/test_support.h"

namespace testing_support {

std::string PathNobodyMayWrite(const TempDir& dir) {
    // A read-only file is refused to every account: replacing it is never allowed.
    const std::filesystem::path file = dir / "read-only.cfg";
    WriteFileBytes(file, "kept");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    return file.string();
}

}  // namespace testing_support
