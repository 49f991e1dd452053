// Whole-file reads: only a regular file is read, nothing waits for a writer, and a refusal
// carries the reason of the call that failed.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/support/fifo_reader.h"
#include "tests/support/test_support.h"

using platform::ReadRegularFile;
using platform::ReadResult;
using platform::ReadStatus;

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    testing_support::TempDir dir;
    std::string bytes;
    ReadResult result;
    EXPECT_FALSE(testing_support::WaitsOnFifo(dir / "site.cfg", [&] {
        result = ReadRegularFile((dir / "site.cfg").string(), 100, bytes);
    }));
    EXPECT_EQ(result.status, ReadStatus::CannotOpen);
    EXPECT_EQ(result.reason, "it is not a regular file");

    for (const char* path : {"/dev/zero", "/dev/null"})
        EXPECT_EQ(ReadRegularFile(path, 100, bytes).status, ReadStatus::CannotOpen) << path;
    EXPECT_TRUE(bytes.empty());
}

// What stands in the way, made so for root too: the reason is the system's, from the open (or
// from what the open found), never "not found" for a file that is there.
TEST(ReadRegularFile, SaysWhyAFileCannotBeRead) {
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir / "plain", "x");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(dir / "missing").string(), std::strerror(ENOENT)},
        {(dir / "plain" / "under-a-file").string(), std::strerror(ENOTDIR)},
        {dir.Path().string(), "it is a directory"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        const ReadResult result = ReadRegularFile(c.path, 100, bytes);
        EXPECT_EQ(result.status, ReadStatus::CannotOpen) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
        EXPECT_FALSE(result.ok());
    }
}

TEST(ReadRegularFile, ReadsARegularFileWithinItsLimit) {
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir / "k", "0123456789");
    std::string bytes;
    EXPECT_EQ(ReadRegularFile((dir / "k").string(), 9, bytes).status, ReadStatus::TooLarge);
    const ReadResult read = ReadRegularFile((dir / "k").string(), 10, bytes);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.reason, "");
    EXPECT_EQ(bytes, "0123456789");
}
