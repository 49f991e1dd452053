// Whole-file reads: only a regular file is read, and nothing waits for a writer.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include "tests/support/fifo_reader.h"
#include "tests/support/test_support.h"

using platform::ReadStatus;
using platform::ReadWholeFile;

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    testing_support::TempDir dir;
    std::string bytes;
    ReadStatus status = ReadStatus::Ok;
    EXPECT_FALSE(testing_support::WaitsOnFifo(dir / "site.cfg", [&] {
        status = ReadWholeFile((dir / "site.cfg").string(), 100, bytes);
    }));
    EXPECT_EQ(status, ReadStatus::CannotOpen);

    for (const char* path : {"/dev/zero", "/dev/null"})
        EXPECT_EQ(ReadWholeFile(path, 100, bytes), ReadStatus::CannotOpen) << path;
    EXPECT_EQ(ReadWholeFile(dir.Path().string(), 100, bytes), ReadStatus::CannotOpen);
    EXPECT_TRUE(bytes.empty());
}

TEST(ReadWholeFile, ReadsARegularFileWithinItsLimit) {
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir / "k", "0123456789");
    std::string bytes;
    EXPECT_EQ(ReadWholeFile((dir / "k").string(), 9, bytes), ReadStatus::TooLarge);
    EXPECT_EQ(ReadWholeFile((dir / "k").string(), 10, bytes), ReadStatus::Ok);
    EXPECT_EQ(bytes, "0123456789");
}
