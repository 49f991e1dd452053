// A FIFO in the place of a key file would block the start-up for ever if it were opened like a
// file: it is refused like a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "keys/key_file.h"
#include "keys/signature.h"
#include "tests/support/test_support.h"

TEST(KeyFileFifo, IsRefusedWithoutBlocking) {
    testing_support::TempDir folder;
    ASSERT_EQ(mkfifo((folder / "vm-private.key").c_str(), 0600), 0);
    const std::string dir = folder.Path().string() + "/";
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> buffer{};
    uint32_t length = 99;
    testing_support::TraceRecorder trace;
    const KeyFileResult read = LoadKeyFromLocation(
        buffer.data(), static_cast<uint32_t>(buffer.size()), length, dir, KeyKind::Private);
    EXPECT_EQ(read.status, KeyFileStatus::AccessDenied);
    EXPECT_EQ(read.Problem(), "cannot be read: it is not a regular file");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(trace.Text(), "\n  CreateFile( \"" + dir + "vm-private.key\" ) failed, gle = 5\n");
}
