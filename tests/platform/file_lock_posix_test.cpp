// The lock of an edit on Linux: an edit that waited while the one before replaced the file
// ends up holding the file the path names now, not the one it first opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/file_descriptor.h"
#include "platform/file_lock.h"
#include "tests/support/test_support.h"

namespace {

// Whether another open of path could take the lock now.
bool Free(const std::filesystem::path& path) {
    const platform::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return false;
    return flock(file.get(), LOCK_EX | LOCK_NB) == 0;
}

TEST(EditLockTest, AWaitingEditHoldsTheFileThatReplacedTheOneItWaitedFor) {
    const testing_support::TempDir dir;
    const std::filesystem::path cfg = dir / "site.cfg";
    testing_support::WriteFileBytes(cfg, "old");

    std::optional<platform::EditLock> first = platform::EditLock::Take(cfg.string());
    ASSERT_TRUE(first->Held());
    EXPECT_FALSE(Free(cfg));
    platform::EditLock second;
    std::thread waiting([&] { second = platform::EditLock::Take(cfg.string()); });
    // Time for the second edit to open the old file and wait on it; had it not yet, it opens
    // the new one, and what follows holds as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // The first edit's save: a new file renamed over the old one, then the lock goes.
    testing_support::WriteFileBytes(dir / "new", "new");
    std::filesystem::rename(dir / "new", cfg);
    first.reset();
    waiting.join();

    ASSERT_TRUE(second.Held());
    EXPECT_FALSE(Free(cfg)) << "the second edit holds the file it is about to read";
    second = platform::EditLock();
    EXPECT_TRUE(Free(cfg));
}

TEST(EditLockTest, NothingToOpenHoldsNothing) {
    const testing_support::TempDir dir;
    EXPECT_FALSE(platform::EditLock::Take((dir / "missing.cfg").string()).Held());
}

}  // namespace
