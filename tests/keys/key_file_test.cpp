/*
 * Tests LoadKeyFromLocation, which reads vm-private.key or vm-public.key from a directory path
 * that ends with "/" into a caller's buffer. The tests check the size limit and the numeric status
 * codes. They also check the reason and Problem texts, which failures count as absent, the
 * reported path, and the exact trace lines. Every failure leaves the length at 0.
 */
#include "keys/key_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>

#include "keys/signature.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/test_support.h"

namespace {

class KeyFileTest : public testing::Test {
protected:
    std::string Directory() const { return folder.Path().string() + "/"; }
    std::string PrivatePath() const { return Directory() + "vm-private.key"; }

    // The length is set to 99 before each load, so a failure that did not reset it to 0 would
    // show.
    KeyFileResult LoadPrivate(std::string directory = "") {
        if (directory.empty()) directory = Directory();
        length = 99;
        return LoadKeyFromLocation(buffer.data(), static_cast<uint32_t>(buffer.size()), length,
                                   directory, KeyKind::Private);
    }

    testing_support::TempDir folder;
    std::array<uint8_t, PRIVATE_KEY_CAPACITY> buffer{};
    uint32_t length = 0;
};

}  // namespace

// Files of 0, 1190 and 2047 bytes load. At 2048 bytes (the buffer's size) and above, the trace
// shows 2048 of 2048 bytes read, so a file that fills the buffer is refused as TooLarge, status
// 122. The buffer is left zeroed.
TEST_F(KeyFileTest, ReadsAFileOnlyWhenItIsSmallerThanTheBuffer) {
    // An empty file is accepted here; whether it holds a key is decided later.
    for (size_t size : {size_t{0}, size_t{1190}, size_t{2047}}) {
        testing_support::WriteFileBytes(PrivatePath(), std::string(size, 'k'));
        testing_support::TraceRecorder trace;
        EXPECT_TRUE(LoadPrivate().ok()) << size;
        EXPECT_EQ(length, size);
        EXPECT_EQ(trace.Text(), "\n  Loaded key \"" + PrivatePath() + "\" (" +
                                    std::to_string(size) + " bytes)\n");
    }
    for (size_t size : {size_t{2048}, size_t{5000}}) {
        testing_support::WriteFileBytes(PrivatePath(), std::string(size, 'k'));
        testing_support::TraceRecorder trace;
        const KeyFileResult refused = LoadPrivate();
        EXPECT_EQ(refused.status, KeyFileStatus::TooLarge) << size;
        EXPECT_EQ(static_cast<uint32_t>(refused.status), 122u);
        EXPECT_EQ(refused.Problem(), "too large for a key file (2048 bytes or more)");
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(trace.Text(), "\n  LoadKeyFromLocation(): ReadFile( \"" + PrivatePath() +
                                    "\" ) failed; gle = 0, n = 2048/2048\n");
        EXPECT_EQ(buffer[0], 0) << "a refused file leaves nothing behind";
    }
}

// A real 4096-bit DER private key is at least 2048 bytes, so it cannot be loaded.
TEST_F(KeyFileTest, AReal4096BitPrivateKeyDoesNotFitTheBuffer) {
    testing_support::WriteFileBytes(PrivatePath(), key_fixtures::Read("rsa4096-private.der"));
    EXPECT_EQ(LoadPrivate().status, KeyFileStatus::TooLarge);
}

// The status keeps the workstations' numbers; the reason comes from the call that failed, and
// only a file or directory that is not there counts as absent.
TEST_F(KeyFileTest, ReportsWhyAKeyCouldNotBeOpened) {
    // code is the numeric status: 2 for a missing key file, 3 for a missing directory, 5 for a key
    // path that cannot be opened as a file.
    struct Case {
        const char* what;
        std::string directory;
        KeyKind kind;
        uint32_t code;
        std::string reason;
        bool absent;
        std::string trace;
    };
    std::filesystem::create_directory(folder / "empty");
    std::filesystem::create_directories(folder / "folder-as-key/vm-private.key");
    std::filesystem::create_directories(folder / "folder-as-key/vm-public.key");
    testing_support::WriteFileBytes(folder / "a-file", "x");
    const std::string dir = Directory();
    // The expected reason is the system's own text for ENOENT, so the test does not depend on the
    // exact wording.
    const std::string missing = testing_support::PosixReason(ENOENT);
    // A plain file used as the directory fails with ENOTDIR, yet it still reports code 3 and
    // counts as absent.
    const std::vector<Case> cases = {
        {"no private key", dir + "empty/", KeyKind::Private, 2, missing, true,
         ": Private key not found.\n"},
        {"no public key", dir + "empty/", KeyKind::Public, 2, missing, true,
         ": Public key not found.\n"},
        {"no directory", dir + "missing/", KeyKind::Private, 3, missing, true,
         ": Directory does not exist.\n"},
        {"a file for a directory", dir + "a-file/", KeyKind::Private, 3,
         testing_support::PosixReason(ENOTDIR), true, ": Directory does not exist.\n"},
        {"a folder for the private key", dir + "folder-as-key/", KeyKind::Private, 5,
         "it is a directory", false,
         "\n  CreateFile( \"" + dir + "folder-as-key/vm-private.key\" ) failed, gle = 5\n"},
        {"a folder for the public key", dir + "folder-as-key/", KeyKind::Public, 5,
         "it is a directory", false,
         "\n  CreateFile( \"" + dir + "folder-as-key/vm-public.key\" ) failed, gle = 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TraceRecorder trace;
        length = 99;
        const KeyFileResult read = LoadKeyFromLocation(
            buffer.data(), static_cast<uint32_t>(buffer.size()), length, c.directory, c.kind);
        EXPECT_EQ(static_cast<uint32_t>(read.status), c.code);
        if (c.reason.empty()) {
            EXPECT_FALSE(read.reason.empty());
        } else {
            EXPECT_EQ(read.reason, c.reason);
        }
        // Problem always puts "cannot be read: " before the reason for these open failures.
        EXPECT_EQ(read.Problem(), "cannot be read: " + read.reason);
        // A missing file or directory counts as absent; a directory in the key's place does not.
        EXPECT_EQ(read.Absent(), c.absent);
        EXPECT_EQ(read.path,
                  c.directory + (c.kind == KeyKind::Private ? "vm-private.key" : "vm-public.key"));
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(trace.Text(), c.trace);
    }
}

// A public key loads as 268 bytes, and its trace line has no leading line feed, unlike the private
// key's.
TEST_F(KeyFileTest, LabelsALoadedPublicKeyWithoutALineFeed) {
    testing_support::WriteFileBytes(folder / "vm-public.key",
                                    key_fixtures::Read("rsa2048-public.der"));
    testing_support::TraceRecorder trace;
    std::array<uint8_t, PUBLIC_KEY_CAPACITY> publicBuffer{};
    EXPECT_TRUE(LoadKeyFromLocation(publicBuffer.data(), static_cast<uint32_t>(publicBuffer.size()),
                                    length, Directory(), KeyKind::Public)
                    .ok());
    EXPECT_EQ(length, 268u);
    EXPECT_EQ(trace.Text(), "  Loaded key \"" + Directory() + "vm-public.key\" (268 bytes)\n");
}
