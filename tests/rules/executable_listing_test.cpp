// Finding the executables under a folder: names matched by their ending in any case, subfolders
// walked only when asked, links to folders never followed (a loop ends), and entries that
// cannot be read named without stopping the walk.
#include "rules/executable_listing.h"

#include <gtest/gtest.h>

#include "platform/locale_text.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
std::wstring Wide(const std::filesystem::path& path) {
    return platform::LocaleToWide(path.string());
}

class ExecutableListingTest : public ::testing::Test {
protected:
    ExecutableListingTest() {
        for (const char* name : {"a.exe", "B.EXE", "notes.txt", "setup.msi", "exe", "sub/c.Exe",
                                 "sub/deep/d.exe", "sub/deep/e.com"}) {
            std::filesystem::create_directories((dir / name).parent_path());
            WriteFileBytes(dir / name, name);
        }
        std::filesystem::create_directory(dir / "folder.exe");
    }

    std::vector<std::wstring> Under(std::initializer_list<const char*> names) const {
        std::vector<std::wstring> paths;
        for (const char* name : names) paths.push_back(Wide((dir / name).make_preferred()));
        return paths;
    }

    TempDir dir;
};
}  // namespace

TEST(ExtensionListTest, ReadsTheListAsTyped) {
    const struct {
        const wchar_t* typed;
        ExtensionList expected;
    } cases[] = {
        {L".exe", {L".exe"}},
        {L".exe,.com", {L".exe", L".com"}},
        {L"exe; COM  msi", {L".exe", L".COM", L".msi"}},
        {L" , ;. ", {}},
        {L"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseExtensionList(c.typed), c.expected) << c.typed;
    EXPECT_EQ(DefaultExecutableExtensions(), ExtensionList{L".exe"});
}

TEST_F(ExecutableListingTest, FindsTheListedEndingsInAnyCase) {
    const struct {
        const char* what;
        ExtensionList extensions;
        bool recursive;
        std::vector<std::wstring> expected;
    } cases[] = {
        {"default, recursive", DefaultExecutableExtensions(), true,
         Under({"a.exe", "B.EXE", "sub/c.Exe", "sub/deep/d.exe"})},
        {"this folder only", DefaultExecutableExtensions(), false, Under({"a.exe", "B.EXE"})},
        {"two endings", ParseExtensionList(L".com,.MSI"), true,
         Under({"setup.msi", "sub/deep/e.com"})},
        {"no ending", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ExecutableListing listing =
            ListExecutables(Wide(dir.Path()), c.extensions, c.recursive);
        EXPECT_EQ(listing.files, c.expected);
        EXPECT_TRUE(listing.problems.empty());
    }
}

// Numbered tools are listed as people read them: tool2 before tool10.
TEST(ExecutableListingOrderTest, NumberedNamesComeInNaturalOrder) {
    TempDir dir;
    for (const char* name : {"tool10.exe", "tool2.exe", "Tool1.exe"})
        WriteFileBytes(dir / name, name);
    const ExecutableListing listing =
        ListExecutables(Wide(dir.Path()), DefaultExecutableExtensions());
    std::vector<std::wstring> expected;
    for (const char* name : {"Tool1.exe", "tool2.exe", "tool10.exe"})
        expected.push_back(Wide((dir / name).make_preferred()));
    EXPECT_EQ(listing.files, expected);
}

#ifndef _WIN32
// A link back up the tree is not followed, a link to a file counts as the file, and a link to
// nothing is named as a problem while the other files are still found.
TEST_F(ExecutableListingTest, FollowsNoFolderLinkAndNamesBrokenEntries) {
    std::filesystem::create_directory_symlink(dir.Path(), dir / "sub/deep/up");
    std::filesystem::create_symlink(dir / "a.exe", dir / "sub/alias.exe");
    std::filesystem::create_symlink(dir / "gone.exe", dir / "sub/broken.exe");
    const ExecutableListing listing =
        ListExecutables(Wide(dir.Path()), DefaultExecutableExtensions());
    EXPECT_EQ(listing.files,
              Under({"a.exe", "B.EXE", "sub/alias.exe", "sub/c.Exe", "sub/deep/d.exe"}));
    ASSERT_EQ(listing.problems.size(), 1u);
    EXPECT_EQ(listing.problems[0].path, Wide((dir / "sub/broken.exe").make_preferred()));
    EXPECT_FALSE(listing.problems[0].reason.empty());
}
#endif

TEST(ExecutableListingProblemTest, AFolderThatCannotBeReadIsTheOneProblem) {
    TempDir dir;
    const std::wstring missing = Wide(dir / "missing");
    const ExecutableListing listing = ListExecutables(missing, DefaultExecutableExtensions());
    EXPECT_TRUE(listing.files.empty());
    ASSERT_EQ(listing.problems.size(), 1u);
    EXPECT_EQ(listing.problems[0].path, missing);
    EXPECT_FALSE(listing.problems[0].reason.empty());
}
