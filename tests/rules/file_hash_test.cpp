#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <random>

#include "config/rule.h"
#include "platform/codepage.h"
#include "tests/support/test_support.h"
#ifndef _WIN32
#include "tests/support/fifo_reader.h"
#endif

using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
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
    static const char kHex[] = "0123456789abcdef";
    std::string text = "0x";
    for (const CryptoPP::byte b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

std::wstring Wide(const std::filesystem::path& path) { return platform::AnsiToWide(path.string()); }

class FileHash : public ::testing::Test {
protected:
    TempDir dir;
};
}  // namespace

TEST_F(FileHash, EmptyFileGivesTheDigestOfTheEmptyMessage) {
    WriteFileBytes(dir / "empty.exe", "");
    CRule rule;
    ASSERT_TRUE(rule.ComputeHash(Wide(dir / "empty.exe")));
    EXPECT_EQ(rule.GetHashText(), "0xda39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// Sizes around the read chunk: one full chunk then an empty read; a full chunk and one byte.
TEST_F(FileHash, ChunkedReadMatchesHashingTheContentInOnePiece) {
    for (const size_t size :
         {size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{3 * 65536 + 17}}) {
        const std::string content = RandomBytes(size);
        const auto file = dir / ("file" + std::to_string(size));
        WriteFileBytes(file, content);
        CRule rule;
        ASSERT_TRUE(rule.ComputeHash(Wide(file))) << size;
        EXPECT_EQ(rule.GetHashText(), OneShotHashText(content)) << size;
        EXPECT_TRUE(rule.IsHashValid());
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
    WriteFileBytes(dir / platform::WideToAnsi(L"prüf tool.exe"), "MZ");
    const std::wstring asGiven = Wide(dir.Path()) + L"/./prüf tool.exe";
    CRule rule;
    ASSERT_TRUE(rule.ComputeHash(asGiven));
    EXPECT_EQ(rule.GetPath(), asGiven);
}

TEST_F(FileHash, FailureInvalidatesTheHashAndKeepsBytesAndPath) {
    WriteFileBytes(dir / "app.exe", "MZ");
    std::filesystem::create_directory(dir / "folder.exe");
    const std::wstring good = Wide(dir / "app.exe");
    const std::wstring failing[] = {Wide(dir / "missing.exe"), Wide(dir / "folder.exe"), L"",
                                    good + std::wstring(1, L'\0') + L"x"};
    for (const std::wstring& path : failing) {
        CRule rule;
        ASSERT_TRUE(rule.ComputeHash(good));
        const auto bytes = rule.GetHash();
        EXPECT_FALSE(rule.ComputeHash(path)) << platform::WideToAnsi(path);
        EXPECT_FALSE(rule.IsHashValid());
        EXPECT_EQ(rule.GetHashText(), "");
        EXPECT_EQ(rule.GetHash(), bytes);
        EXPECT_EQ(rule.GetPath(), good);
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
        EXPECT_FALSE(rule.ComputeHash(device, progress)) << platform::WideToAnsi(device);
    EXPECT_FALSE(read);
}
#endif
