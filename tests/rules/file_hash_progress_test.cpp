// Hashing a large file with progress reports: the same digest and record changes as a plain
// hash, reports that reach the file's size, and a stop that leaves the hash failed.

#include <cryptopp/hex.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/rule.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// The reference hash text: a one-shot Crypto++ SHA-1 of the whole content, as lowercase hex
// prefixed with "0x", which is the form GetHashText must give.
std::string ExpectedHashText(const std::string& content) {
    CryptoPP::SHA1 sha;
    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    sha.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(content.data()),
                        content.size());
    std::string hex;
    // The encoder takes ownership of the sink, and MessageEnd flushes the encoded text into hex.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), /*uppercase=*/false);
    encoder.Put(digest, sizeof digest);
    encoder.MessageEnd();
    return "0x" + hex;
}

std::wstring Wide(const std::filesystem::path& path) { return path.wstring(); }

}  // namespace

TEST(HashWithProgress, GivesTheFilesDigestAndReportsUpToItsSize) {
    TempDir dir;
    const struct {
        const char* name;
        std::string content;
    } files[] = {
        {"empty", ""},
        {"abc", "abc"},
        {"one-chunk", std::string(65536, 'x')},
        {"two-chunks", std::string(65536, 'x') + "y"},
    };
    // Fixes the reference helper to a known digest, so a wrong reference cannot agree with a wrong
    // implementation.
    EXPECT_EQ(ExpectedHashText("abc"), "0xa9993e364706816aba3e25717850c26c9cd0d89d");
    for (const auto& file : files) {
        WriteFileBytes(dir / file.name, file.content);
        CRule rule;
        std::vector<uint64_t> reports;
        uint64_t reportedTotal = 0;
        // The callback receives bytes done so far and the file's total; returning true lets
        // hashing continue.
        const bool hashed = rule.ComputeHash(Wide(dir / file.name),
                                                    [&](uint64_t done, uint64_t total) {
                                                        reports.push_back(done);
                                                        reportedTotal = total;
                                                        return true;
                                                    });
        ASSERT_TRUE(hashed) << file.name;
        EXPECT_EQ(rule.GetHashText(), ExpectedHashText(file.content)) << file.name;
        EXPECT_EQ(rule.GetPath(), Wide(dir / file.name));
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << file.name;
        // An empty file may give no report at all, so reports are only required when there is
        // content.
        if (!file.content.empty()) {
            ASSERT_FALSE(reports.empty()) << file.name;
            EXPECT_EQ(reports.back(), file.content.size()) << file.name;
            EXPECT_EQ(reportedTotal, file.content.size()) << file.name;
        }
    }
}

TEST(HashWithProgress, StoppingOrFailingLeavesTheHashInvalidAndTheRestAsItWas) {
    TempDir dir;
    // Three blocks guarantee at least one report for the callback to stop at.
    WriteFileBytes(dir / "big", std::string(3 * 65536, 'z'));
    std::filesystem::create_directories(dir / "folder");
    const std::wstring paths[] = {Wide(dir / "big"), Wide(dir / "missing"), Wide(dir / "folder"),
                                  L""};
    for (const std::wstring& path : paths) {
        CRule rule;
        // Forty hex digits make a 20-byte hash that the failed computation must leave in place.
        const std::string previous = "0x" + std::string(40, '7');
        rule.SetHashText(previous);
        rule.SetPath(L"C:\\before.exe");
        // A failure clears the validity and the text but keeps these bytes and the earlier path.
        const auto before = rule.GetHash();
        int reports = 0;
        EXPECT_FALSE(rule.ComputeHash(path, [&](uint64_t, uint64_t) {
            ++reports;
            return false;  // the user cancels at the first report
        }));
        EXPECT_FALSE(rule.IsHashValid());
        EXPECT_EQ(rule.GetHashText(), "");
        EXPECT_EQ(rule.GetHash(), before);
        EXPECT_EQ(rule.GetPath(), L"C:\\before.exe");
        // Since the callback stops at its first call, more than one report would mean hashing went
        // on after the stop.
        EXPECT_LE(reports, 1);
    }
}
