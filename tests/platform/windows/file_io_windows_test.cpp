/*
 * Tests the Windows file saving and reading routines. Saving over a file must keep its hidden
 * attribute and its access list and leave no temporary file beside it. A refused or impossible
 * save must keep the old contents. Reads are bounded and report a missing file, an empty file, a
 * file over the limit or a folder. The helpers read and write a file's access list as SDDL text
 * through the Win32 security calls and count a folder's entries, and each test gets its own
 * temporary folder with one target path.
 */
#include <windows.h>
// after windows.h
#include <gtest/gtest.h>
#include <sddl.h>

#include <filesystem>

#include "platform/file_io.h"
#include "platform/windows/windows_handle.h"
#include "tests/support/test_support.h"

namespace {
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The file's access list in its text form.
std::wstring AccessListOf(const std::filesystem::path& path) {
    DWORD size = 0;
    // The first call passes no buffer, so it fails but stores the needed byte count in size.
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    // A size of zero means the query found nothing, for example when the file does not exist.
    if (size == 0 ||
        !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        return L"(none)";
    wchar_t* text = nullptr;
    // Only the access list part is turned into text; the system allocates the string, and it is
    // released with LocalFree below.
    ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
    // If the conversion failed, text stays null and the result is the same placeholder as a
    // missing list.
    std::wstring list = text ? text : L"(none)";
    LocalFree(text);
    return list;
}

void SetAccessList(const std::filesystem::path& path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A failed ASSERT in a void helper returns from this helper only, and the calling test goes
    // on.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    EXPECT_TRUE(SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor));
    LocalFree(descriptor);
}

// Counts the folder's direct entries of every kind, without descending into subfolders.
size_t FilesIn(const std::filesystem::path& directory) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                             std::filesystem::directory_iterator()));
}

class FileIoWindows : public testing::Test {
protected:
    testing_support::TempDir dir;
    // It is initialised after dir because dir is declared first, so the path can be built from the
    // already-created folder.
    std::filesystem::path file = dir / "site.cfg";
};
}  // namespace

TEST_F(FileIoWindows, SaveReplacesAnExistingFileKeepingItsAttributesAndSecurity) {
    WriteFileBytes(file, "old contents\r\n");
    // The attributes are set before the save so the check afterwards shows whether the replacement
    // carried them over.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // Everyone may read it, nothing inherited: not what a new file in the folder would get.
    SetAccessList(file, L"D:P(A;;FA;;;BA)(A;;FR;;;WD)");
    // The text is read back rather than compared with the string that was set, because the
    // system's text form is what the save must preserve.
    const std::wstring accessBefore = AccessListOf(file);

    const platform::WriteResult result = platform::WriteFileAtomically(file.string(), "new\r\n");

    EXPECT_EQ(result.status, platform::WriteResult::Ok) << "gle " << result.error;
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(AccessListOf(file), accessBefore);
    // A single entry shows that the save left no temporary or backup copy next to the target.
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file is left beside it";
}

TEST_F(FileIoWindows, SaveCreatesANewFile) {
    EXPECT_EQ(platform::WriteFileAtomically(file.string(), "pairs\r\n").status,
              platform::WriteResult::Ok);
    EXPECT_EQ(ReadFileBytes(file), "pairs\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST_F(FileIoWindows, ARefusedSaveLeavesTheFileAsItWas) {
    WriteFileBytes(file, "kept\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const platform::WriteResult readOnly = platform::WriteFileAtomically(file.string(), "lost");
    // The read-only flag is cleared at once, before any check, so the file is left writable
    // whatever the checks find.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readOnly.status, platform::WriteResult::AccessDenied);
    EXPECT_EQ(readOnly.error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadFileBytes(file), "kept\r\n");

    const platform::WriteResult folder = platform::WriteFileAtomically(dir.Path().string(), "x");
    EXPECT_EQ(folder.status, platform::WriteResult::Failed);
    // The parent folder does not exist, so the save reports the system's path-not-found code
    // rather than access denied.
    const platform::WriteResult missing =
        platform::WriteFileAtomically((dir / "missing" / "site.cfg").string(), "x");
    EXPECT_EQ(missing.status, platform::WriteResult::Failed);
    EXPECT_EQ(missing.error, ERROR_PATH_NOT_FOUND);
    // Both failed saves left nothing behind: no temporary file and no created folder.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST_F(FileIoWindows, ReadsWholeFilesWithinTheirLimit) {
    std::string bytes;
    const platform::ReadResult missing = platform::ReadRegularFile(file.string(), 10, bytes);
    EXPECT_EQ(missing.status, platform::ReadStatus::CannotOpen);
    EXPECT_EQ(missing.reason, platform::windows::SystemErrorText(ERROR_FILE_NOT_FOUND));
    WriteFileBytes(file, "");
    EXPECT_EQ(platform::ReadRegularFile(file.string(), 10, bytes).status,
              platform::ReadStatus::Empty);
    // With a limit of 10, 11 bytes is too large while exactly 10 bytes reads whole, so the limit
    // is inclusive.
    WriteFileBytes(file, std::string(11, 'x'));
    EXPECT_EQ(platform::ReadRegularFile(file.string(), 10, bytes).status,
              platform::ReadStatus::TooLarge);
    WriteFileBytes(file, std::string(10, 'x'));
    EXPECT_TRUE(platform::ReadRegularFile(file.string(), 10, bytes).ok());
    EXPECT_EQ(bytes, std::string(10, 'x'));
    const platform::ReadResult folder = platform::ReadRegularFile(dir.Path().string(), 10, bytes);
    EXPECT_EQ(folder.status, platform::ReadStatus::CannotOpen);
    // A folder opens as CannotOpen with a fixed reason instead of a system message.
    EXPECT_EQ(folder.reason, "it is a directory");
}
