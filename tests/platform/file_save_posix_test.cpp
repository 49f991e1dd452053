// Saving keeps the file what it was, and leaves it whole: what only POSIX systems have (owner,
// mode, symbolic links, extended attributes, FIFOs, resource limits).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string_view>

#include "platform/file_io.h"
#include "tests/support/fifo_reader.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
bool Save(const fs::path& path, const std::string& bytes) {
    return platform::WriteFileAtomically(path.string(), bytes).status == platform::WriteResult::Ok;
}

struct stat Status(const fs::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A directory in which nobody may create or rename a file, root included, while the files in
// it stay writable: immutable for root, without write permission for anyone else.
class UnwritableDirectory {
public:
    explicit UnwritableDirectory(const fs::path& dir) : dir_(dir) {
        if (geteuid() != 0) {
            fs::permissions(dir_, fs::perms(0555));
            locked_ = true;
            return;
        }
        flags_ = Flags();
        if (flags_ >= 0) locked_ = SetFlags(flags_ | FS_IMMUTABLE_FL);
    }
    ~UnwritableDirectory() {
        if (!locked_) return;
        if (geteuid() != 0)
            fs::permissions(dir_, fs::perms(0755));
        else
            SetFlags(flags_);
    }
    bool Locked() const { return locked_; }

private:
    int Flags() const {
        const int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = -1;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
        if (fd >= 0) close(fd);
        return flags;
    }
    bool SetFlags(int flags) const {
        const int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool set = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) close(fd);
        return set;
    }

    fs::path dir_;
    int flags_ = -1;
    bool locked_ = false;
};

class FileSavePosix : public ::testing::Test {
protected:
    TempDir dir;
};

// The steps of the saves while the trace was recorded, as it names them, in order.
std::vector<std::string> SaveSteps(const std::string& trace) {
    std::vector<std::string> steps;
    constexpr std::string_view kStep = "save: ";
    for (size_t at = 0; at < trace.size();) {
        const size_t end = std::min(trace.find('\n', at), trace.size());
        const std::string_view line(trace.data() + at, end - at);
        if (line.starts_with(kStep)) steps.emplace_back(line.substr(kStep.size()));
        at = end + 1;
    }
    return steps;
}
}  // namespace

// A system that stops at any moment of a save must leave the old file or the new one: the new
// text is on the disk before it takes the old one's place, and so is the rename before the save
// ends. A new file takes the same road.
TEST_F(FileSavePosix, FlushesTheNewTextBeforeItReplacesTheOldAndTheFolderAfter) {
    const std::string file = (dir / "site.cfg").string();
    for (const char* text : {"first\r\n", "second\r\n"}) {
        SCOPED_TRACE(text);
        testing_support::TraceRecorder trace;
        ASSERT_TRUE(Save(file, text));
        EXPECT_EQ(SaveSteps(trace.Text()),
                  (std::vector<std::string>{
                      "wrote the new text of " + file, "flushed the new text of " + file,
                      "renamed the new text over " + file, "flushed the folder of " + file}));
        EXPECT_EQ(ReadFileBytes(file), text);
    }
}

// Written in place (a second hard link keeps the file from being replaced), the text is on the
// disk before the save ends.
TEST_F(FileSavePosix, AWriteInPlaceIsFlushedBeforeTheSaveEnds) {
    const std::string file = (dir / "site.cfg").string();
    WriteFileBytes(file, "old\r\n");
    fs::create_hard_link(file, dir / "copy.cfg");
    testing_support::TraceRecorder trace;
    ASSERT_TRUE(Save(file, "new\r\n"));
    EXPECT_EQ(SaveSteps(trace.Text()),
              (std::vector<std::string>{"wrote " + file + " in place", "flushed " + file}));
    EXPECT_EQ(ReadFileBytes(dir / "copy.cfg"), "new\r\n");
}

TEST_F(FileSavePosix, KeepsOwnerGroupAndMode) {
    const fs::path file = dir / "site.cfg";
    WriteFileBytes(file, "old\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0604), 0);
    // Only root can give a file away; then saving as root must not take it back.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    }
    const struct stat before = Status(file);

    ASSERT_TRUE(Save(file, "new\r\n"));
    const struct stat after = Status(file);
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
    }
}

TEST_F(FileSavePosix, SymbolicLinksStayAndTheirTargetIsWrittenOrCreated) {
    fs::create_directory(dir / "sub");
    WriteFileBytes(dir / "real.cfg", "old\r\n");
    fs::create_symlink("../real.cfg", dir / "sub" / "link.cfg");
    fs::create_symlink("made.cfg", dir / "dangling.cfg");
    fs::create_symlink("dangling.cfg", dir / "chain.cfg");

    ASSERT_TRUE(Save(dir / "sub" / "link.cfg", "through\r\n"));
    ASSERT_TRUE(Save(dir / "chain.cfg", "created\r\n"));
    EXPECT_EQ(ReadFileBytes(dir / "real.cfg"), "through\r\n");
    EXPECT_EQ(ReadFileBytes(dir / "made.cfg"), "created\r\n");
    for (const char* link : {"sub/link.cfg", "dangling.cfg", "chain.cfg"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"link.cfg"});

    fs::create_symlink("loop.cfg", dir / "loop.cfg");
    EXPECT_FALSE(Save(dir / "loop.cfg", "x"));
}

TEST_F(FileSavePosix, WritableFileInAFolderThatCannotBeWrittenIsSavedInPlace) {
    fs::create_directory(dir / "locked");
    const fs::path file = dir / "locked" / "site.cfg";
    WriteFileBytes(file, "old text, longer than the new\r\n");
    const ino_t inode = Status(file).st_ino;
    UnwritableDirectory locked(dir / "locked");
    if (!locked.Locked()) GTEST_SKIP() << "this file system cannot make a folder unwritable";

    ASSERT_TRUE(Save(file, "new\r\n"));
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
    EXPECT_EQ(Status(file).st_ino, inode);
    EXPECT_FALSE(Save(dir / "locked" / "new.cfg", "x"));  // a new file still needs the folder
}

TEST_F(FileSavePosix, NewFileGetsTheUsersDefaultMode) {
    const mode_t mask = umask(022);
    ASSERT_TRUE(Save(dir / "new.cfg", "new\r\n"));
    umask(mask);
    EXPECT_EQ(Status(dir / "new.cfg").st_mode & 07777, 0644u);
}

// Written in place (a second hard link keeps the file from being replaced), a write that fails
// half-way puts the old text back: here the process may not make a file larger than 100 bytes.
TEST_F(FileSavePosix, AWriteInPlaceThatFailsLeavesTheOldText) {
    const fs::path file = dir / "site.cfg";
    WriteFileBytes(file, "old\r\n");
    fs::create_hard_link(file, dir / "copy.cfg");
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {100, limit.rlim_max};
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);  // a failed write instead of death
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::WriteResult result =
        platform::WriteFileAtomically(file.string(), std::string(1000, 'n'));
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result.status, platform::WriteResult::Failed);
    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(result.reason, std::strerror(EFBIG));
    EXPECT_EQ(ReadFileBytes(file), "old\r\n");
    EXPECT_EQ(Status(file).st_nlink, 2u);
}

// Extended attributes hold access control lists and security labels: a new file in the old
// one's place must carry them too.
TEST_F(FileSavePosix, KeepsExtendedAttributes) {
    const fs::path file = dir / "site.cfg";
    WriteFileBytes(file, "old\r\n");
    const std::string kept = "kept";
    if (setxattr(file.c_str(), "user.velmora", kept.data(), kept.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";

    ASSERT_TRUE(Save(file, "new\r\n"));
    char value[16] = {};
    EXPECT_EQ(getxattr(file.c_str(), "user.velmora", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(ReadFileBytes(file), "new\r\n");
}

// A FIFO where the document should be is refused at once, as what it is; nothing waits on it.
TEST_F(FileSavePosix, AFifoInThePlaceOfTheFileIsRefusedWithoutWaiting) {
    platform::WriteResult result;
    EXPECT_FALSE(testing_support::WaitsOnFifo(dir / "site.cfg", [&] {
        result = platform::WriteFileAtomically((dir / "site.cfg").string(), "new\r\n");
    }));
    EXPECT_EQ(result.status, platform::WriteResult::Failed);
    EXPECT_EQ(result.reason, "it is not a regular file");
}
