// Hashing a file for a hash rule, with and without progress reports: the SHA-1 of the whole
// file whatever its size against the read chunk, reports that reach the file's size, and a
// failure or a stop that leaves the hash invalid and the rest of the record as it was.
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "config/rule.h"
#include "platform/hex.h"
#include "platform/locale_text.h"
#include "tests/support/test_support.h"
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/fifo_reader.h"
#endif

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
constexpr size_t kChunk = 65536;

std::string RandomBytes(size_t size) {
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

std::string OneShotHashText(const std::string& content) {
    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    CryptoPP::SHA1().CalculateDigest(
        digest, reinterpret_cast<const CryptoPP::byte*>(content.data()), content.size());
    return "0x" + platform::HexText(digest, sizeof digest);
}

std::wstring Wide(const std::filesystem::path& path) {
    return platform::LocaleToWide(path.string());
}

class FileHash : public ::testing::Test {
protected:
    TempDir dir;
};
}  // namespace

// Each file is hashed twice, without and with progress reports: the same digest, the path as
// given, and reports that only grow and end at the file's size. The sizes sit around the read
// chunk: one full chunk then an empty read; a full chunk and one byte.
TEST_F(FileHash, GivesTheDigestOfTheWholeFileWithOrWithoutProgress) {
    EXPECT_EQ(OneShotHashText(""), "0xda39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(OneShotHashText("abc"), "0xa9993e364706816aba3e25717850c26c9cd0d89d");
    const struct {
        const char* name;
        std::string content;
    } files[] = {
        {"empty", ""},
        {"abc", "abc"},
        {"one-byte", RandomBytes(1)},
        {"chunk-less-one", RandomBytes(kChunk - 1)},
        {"one-chunk", std::string(kChunk, 'x')},
        {"random-chunk", RandomBytes(kChunk)},
        {"two-chunks", std::string(kChunk, 'x') + "y"},
        {"random-chunk-and-one", RandomBytes(kChunk + 1)},
        {"three-chunks-and-more", RandomBytes(3 * kChunk + 17)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::wstring path = Wide(dir / file.name);
        WriteFileBytes(dir / file.name, file.content);

        CRule plain;
        ASSERT_TRUE(plain.ComputeHash(path));
        EXPECT_EQ(plain.GetHashText(), OneShotHashText(file.content));
        EXPECT_TRUE(plain.IsHashValid());
        EXPECT_EQ(plain.GetPath(), path);

        CRule reported;
        std::vector<uint64_t> reports;
        uint64_t reportedTotal = 0;
        ASSERT_TRUE(reported.ComputeHash(path, [&](uint64_t done, uint64_t total) {
            reports.push_back(done);
            reportedTotal = total;
            return true;
        }));
        EXPECT_EQ(reported.GetHashText(), OneShotHashText(file.content));
        EXPECT_TRUE(reported.IsHashValid());
        EXPECT_EQ(reported.GetPath(), path);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        if (!file.content.empty()) {
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back(), file.content.size());
            EXPECT_EQ(reportedTotal, file.content.size());
        }
    }
}

TEST_F(FileHash, SameContentSameTextOneByteChangesIt) {
    std::string content = RandomBytes(70000);
    const auto file = dir / "app.exe";
    WriteFileBytes(file, content);
    CRule rule;
    ASSERT_TRUE(rule.ComputeHash(Wide(file)));
    const std::string first = rule.GetHashText();
    ASSERT_TRUE(rule.ComputeHash(Wide(file)));
    EXPECT_EQ(rule.GetHashText(), first);
    EXPECT_EQ(first.size(), 42u);

    content[69999] ^= 1;
    WriteFileBytes(file, content);
    ASSERT_TRUE(rule.ComputeHash(Wide(file)));
    EXPECT_NE(rule.GetHashText(), first);
}

TEST_F(FileHash, SuccessKeepsThePathAsGiven) {
    WriteFileBytes(dir / platform::WideToLocale(L"prüf tool.exe"), "MZ");
    const std::wstring asGiven = Wide(dir.Path()) + L"/./prüf tool.exe";
    CRule rule;
    ASSERT_TRUE(rule.ComputeHash(asGiven));
    EXPECT_EQ(rule.GetPath(), asGiven);
}

// A file that cannot be hashed, or a hash the user stops at the first report, leaves the hash
// invalid and its text empty, and keeps the hash bytes and the path the record had: from an
// earlier hash, or set by hand.
TEST_F(FileHash, FailureOrStopInvalidatesTheHashAndKeepsBytesAndPath) {
    WriteFileBytes(dir / "app.exe", "MZ");
    WriteFileBytes(dir / "big.exe", std::string(3 * kChunk, 'z'));
    std::filesystem::create_directory(dir / "folder.exe");
    const std::wstring good = Wide(dir / "app.exe");
    const std::wstring failing[] = {Wide(dir / "missing.exe"), Wide(dir / "folder.exe"), L"",
                                    good + std::wstring(1, L'\0') + L"x"};
    const std::wstring big = Wide(dir / "big.exe");

    enum class Before { Hashed, SetByHand };
    enum class Progress { None, StopAtFirstReport };
    for (const Before before : {Before::Hashed, Before::SetByHand}) {
        for (const Progress progress : {Progress::None, Progress::StopAtFirstReport}) {
            std::vector<std::wstring> paths(std::begin(failing), std::end(failing));
            if (progress == Progress::StopAtFirstReport) paths.push_back(big);
            for (const std::wstring& path : paths) {
                SCOPED_TRACE(platform::WideToLocale(path) +
                             (before == Before::Hashed ? ", hashed before" : ", set by hand") +
                             (progress == Progress::None ? "" : ", stopped"));
                CRule rule;
                if (before == Before::Hashed) {
                    ASSERT_TRUE(rule.ComputeHash(good));
                } else {
                    rule.SetHashText("0x" + std::string(40, '7'));
                    rule.SetPath(L"C:\\before.exe");
                }
                const auto bytes = rule.GetHash();
                const std::wstring pathBefore = rule.GetPath();
                int reports = 0;
                const bool hashed = progress == Progress::None
                                        ? rule.ComputeHash(path)
                                        : rule.ComputeHash(path, [&](uint64_t, uint64_t) {
                                              ++reports;
                                              return false;
                                          });
                EXPECT_FALSE(hashed);
                EXPECT_FALSE(rule.IsHashValid());
                EXPECT_EQ(rule.GetHashText(), "");
                EXPECT_EQ(rule.GetHash(), bytes);
                EXPECT_EQ(rule.GetPath(), pathBefore);
                EXPECT_LE(reports, 1);
            }
        }
    }
}

#ifndef _WIN32
// Only a regular file has an end to hash to: a FIFO would wait for a writer and a device such as
// /dev/zero would be read for ever.
TEST_F(FileHash, RefusesWhatIsNotARegularFileWithoutReadingIt) {
    bool read = false;
    const auto progress = [&](uint64_t, uint64_t) {
        read = true;
        return false;  // stop at once: a device never ends
    };
    CRule rule;
    bool hashed = true;
    EXPECT_FALSE(testing_support::WaitsOnFifo(
        dir / "fifo.exe", [&] { hashed = rule.ComputeHash(Wide(dir / "fifo.exe"), progress); }));
    EXPECT_FALSE(hashed);
    for (const wchar_t* device : {L"/dev/zero", L"/dev/null"})
        EXPECT_FALSE(rule.ComputeHash(device, progress)) << platform::WideToLocale(device);
    EXPECT_FALSE(read);
}
#endif

#ifndef _WIN32
namespace {
// Makes every later read of the file that this process holds open at path fail as a disk that
// went bad would: its descriptor is made one of /proc/self/mem, whose first page nothing maps,
// so that reading it from the start fails with EIO.
void BreakReadsOfOpenFile(const std::filesystem::path& path) {
    const std::filesystem::path file = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != file || error) continue;
        const int broken = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(broken, 0) << std::strerror(errno);
        ASSERT_GE(dup2(broken, std::stoi(entry.path().filename().string())), 0);
        close(broken);
        return;
    }
    FAIL() << path << " is not open";
}
}  // namespace

// A read that fails half-way through the file (a failing disk, a share that went away) gives no
// hash: the bytes read before it are not the file's digest. The reason is the system's.
TEST_F(FileHash, AReadFailingHalfWayGivesNoHashAndTheReason) {
    WriteFileBytes(dir / "app.exe", "MZ");
    WriteFileBytes(dir / "big.exe", RandomBytes(3 * kChunk));
    CRule rule;
    ASSERT_TRUE(rule.ComputeHash(Wide(dir / "app.exe")));
    const auto bytes = rule.GetHash();
    int reports = 0;
    const bool hashed = rule.ComputeHash(Wide(dir / "big.exe"), [&](uint64_t done, uint64_t) {
        if (++reports == 1) {
            EXPECT_EQ(done, kChunk);
            BreakReadsOfOpenFile(dir / "big.exe");
        }
        return true;
    });
    EXPECT_FALSE(hashed);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(rule.IsHashValid());
    EXPECT_EQ(rule.GetHashText(), "");
    EXPECT_EQ(rule.GetHash(), bytes);
    EXPECT_EQ(rule.GetPath(), Wide(dir / "app.exe"));
    EXPECT_EQ(rule.HashProblem(), std::strerror(EIO));
}
#endif
