/*
 * Tests that the program folder is a full drive path with a trailing backslash containing the
 * running test executable, and that a separator is appended only when the text does not already
 * end in one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/locale_text.h"
#include "platform/program_dir.h"

TEST(ProgramDirectoryWindows, IsTheFolderOfTheRunningProgramWithItsBackslash) {
    const std::string directory = platform::ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(directory[1], ':') << "a full path with its drive: " << directory;
    EXPECT_TRUE(std::filesystem::exists(platform::LocaleToWide(directory) + L"platform_test.exe"))
        << directory;
}

TEST(ProgramDirectoryWindows, TrailingSeparatorIsAddedOnlyWhenMissing) {
    EXPECT_EQ(platform::WithTrailingSeparator("E:"), "E:\\");
    EXPECT_EQ(platform::WithTrailingSeparator("E:\\keys"), "E:\\keys\\");
    EXPECT_EQ(platform::WithTrailingSeparator("E:\\"), "E:\\");
    // A forward slash already counts as a separator, so nothing is added.
    EXPECT_EQ(platform::WithTrailingSeparator("E:/keys/"), "E:/keys/");
    // Empty text stays empty rather than becoming a lone backslash.
    EXPECT_EQ(platform::WithTrailingSeparator(""), "");
}
