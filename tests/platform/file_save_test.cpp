// Saving leaves the file whole, the old text or the new one, and leaves nothing beside it; on
// every system.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_io.h"
#include "platform/save_temporary_name.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
bool Save(const fs::path& path, const std::string& bytes) {
    return platform::WriteFileAtomically(path.string(), bytes).status == platform::WriteResult::Ok;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSave : public ::testing::Test {
protected:
    TempDir dir;
};

}  // namespace

// The temporary file's name fits wherever its target's does: 255 characters, the most a name
// may have on the file systems documents live on.
TEST_F(FileSave, NamesUpToTheSystemsLimitSaveAndLeaveNoTemporaryFile) {
    for (size_t length = 245; length <= 255; ++length) {
        const fs::path file = dir / (std::string(length - 4, 'n') + ".cfg");
        ASSERT_TRUE(Save(file, "old\r\n")) << length;
        ASSERT_TRUE(Save(file, "new\r\n")) << length;
        EXPECT_EQ(ReadFileBytes(file), "new\r\n") << length;
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{file.filename().string()}) << length;
        fs::remove(file);
    }
}

TEST_F(FileSave, RemovesWhatAKilledSaveLeftButNotALiveSavesFile) {
    const fs::path target = dir / "site.cfg";
    WriteFileBytes(target, "old\r\n");
    const std::string stale = platform::SaveTemporaryName(target.string(), "killed");
    const std::string live = platform::SaveTemporaryName(target.string(), "running");
    const std::string otherTarget = platform::SaveTemporaryName((dir / "other.cfg").string(), "x");
    for (const std::string& name : {stale, live, otherTarget})
        WriteFileBytes(dir / name, std::string(1000, 'p'));
    const testing_support::HeldAsASaveHoldsIt running(dir / live);
    ASSERT_TRUE(running.Held());

    ASSERT_TRUE(Save(target, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(target), "new\r\n");
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / live));
    EXPECT_TRUE(fs::exists(dir / otherTarget));
    EXPECT_TRUE(platform::IsSaveTemporaryOf(stale, target.string()));
    EXPECT_FALSE(platform::IsSaveTemporaryOf(otherTarget, target.string()));
    EXPECT_LT(stale.size(), 64u);
}

// A new file in the old one's place would leave the other names with the old text: the file is
// written in place.
TEST_F(FileSave, HardLinksStayOneFile) {
    const fs::path file = dir / "site.cfg";
    WriteFileBytes(file, "old text, longer than the new\r\n");
    fs::create_hard_link(file, dir / "copy.cfg");

    ASSERT_TRUE(Save(file, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    EXPECT_EQ(ReadFileBytes(dir / "copy.cfg"), "new\r\n");
    EXPECT_TRUE(testing_support::SameFile(file, dir / "copy.cfg"));
    EXPECT_EQ(testing_support::NamesOfFile(file), 2u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"copy.cfg", "site.cfg"}));
}
