// Hashing many files with several workers: the same digests as hashing each file alone, in the
// order given, a file that cannot be read reported without stopping the others, and a cancel
// that leaves the files not yet done unhashed.
#include "rules/batch_hash.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/locale_text.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
// The read block size that the test file sizes are spread around.
constexpr size_t kBlock = 65536;

std::wstring Wide(const std::filesystem::path& path) {
    return platform::LocaleToWide(path.string());
}

// The reference result: the single-file hash that every batch result must equal.
Sha1Digest DigestAlone(const std::wstring& path) {
    Sha1Digest digest{};
    std::string problem;
    EXPECT_TRUE(HashFile(path, digest, problem)) << problem;
    return digest;
}

class BatchHash : public ::testing::Test {
protected:
    // Files of sizes around the read block, each different, so that a digest given to the wrong
    // file shows.
    std::vector<std::wstring> WriteFiles(size_t count) {
        std::vector<std::wstring> paths;
        // A fixed seed gives the same file contents on every run.
        std::mt19937 generator(7);
        for (size_t i = 0; i < count; ++i) {
            // The size is i times a third of a block plus i, so the files cross block boundaries.
            // For example, file 0 is empty, file 3 is 65539 bytes and file 5 is 109231 bytes.
            std::string bytes(i * kBlock / 3 + i, '\0');
            for (char& byte : bytes) byte = static_cast<char>(generator());
            const auto path = dir / ("tool" + std::to_string(i) + ".exe");
            WriteFileBytes(path, bytes);
            // Keeps the byte count that the batch progress must report as both done and total.
            totalBytes += bytes.size();
            paths.push_back(Wide(path));
        }
        return paths;
    }

    TempDir dir;
    uint64_t totalBytes = 0;
};
}  // namespace

TEST_F(BatchHash, GivesEachFileItsOwnDigestWhateverTheWorkers) {
    const std::vector<std::wstring> files = WriteFiles(17);
    // The cases cover one worker, several workers, zero workers and 64 workers for 17 files; all
    // must give the same ordered results.
    for (const unsigned workers : {1u, 3u, 0u, 64u}) {
        SCOPED_TRACE(workers);
        // A fresh progress record for each round, so the counters start at zero.
        BatchHashProgress progress;
        const std::vector<FileHashResult> outcomes = HashFiles(files, progress, workers);
        ASSERT_EQ(outcomes.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(outcomes[i].path, files[i]);
            EXPECT_EQ(outcomes[i].status, FileHashResult::Hashed);
            EXPECT_EQ(outcomes[i].digest, DigestAlone(files[i]));
        }
        EXPECT_EQ(progress.filesDone, files.size());
        EXPECT_EQ(progress.bytesDone, totalBytes);
        EXPECT_EQ(progress.bytesTotal, totalBytes);
    }
}

TEST_F(BatchHash, ReportsFilesThatCannotBeReadAndHashesTheOthers) {
    std::vector<std::wstring> files = WriteFiles(4);
    std::filesystem::create_directory(dir / "folder.exe");
    files.insert(files.begin() + 1, Wide(dir / "missing.exe"));
    // After both inserts the order is file 0, missing, file 1, folder, file 2, file 3, so the
    // failures sit at 1 and 3 and the digests at 0, 2, 4 and 5.
    files.insert(files.begin() + 3, Wide(dir / "folder.exe"));
    BatchHashProgress progress;
    const std::vector<FileHashResult> outcomes = HashFiles(files, progress, 2);
    ASSERT_EQ(outcomes.size(), 6u);
    for (const size_t failed : {1u, 3u}) {
        EXPECT_EQ(outcomes[failed].status, FileHashResult::Failed);
        EXPECT_FALSE(outcomes[failed].reason.empty());
    }
    EXPECT_EQ(outcomes[1].reason, testing_support::MissingFileReason());
    for (const size_t hashed : {0u, 2u, 4u, 5u}) {
        EXPECT_EQ(outcomes[hashed].status, FileHashResult::Hashed);
        EXPECT_EQ(outcomes[hashed].digest, DigestAlone(files[hashed]));
    }
    // Failed files count as done, so all six are counted.
    EXPECT_EQ(progress.filesDone, 6u);
}

TEST_F(BatchHash, CancelLeavesTheFilesNotDoneUnhashed) {
    const std::vector<std::wstring> files = WriteFiles(5);
    BatchHashProgress progress;
    // The cancel flag is set before the call, so no file is started: each one is Cancelled without
    // a reason, and no bytes are counted.
    progress.cancel = true;
    const std::vector<FileHashResult> outcomes = HashFiles(files, progress, 2);
    ASSERT_EQ(outcomes.size(), files.size());
    for (const FileHashResult& outcome : outcomes) {
        EXPECT_EQ(outcome.status, FileHashResult::Cancelled);
        EXPECT_TRUE(outcome.reason.empty());
    }
    EXPECT_EQ(progress.bytesDone, 0u);
}
