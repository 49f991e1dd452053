// Hashing throughput of CRule::ComputeHash on a 1 GiB file, beside `openssl dgst -sha1` on the
// same file when openssl is installed. The file is created in /tmp and removed afterwards.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/rule.h"
#include "platform/locale_text.h"

namespace {
// One GiB, written as 1,024 blocks of 1 MiB; the size is a whole number of blocks, so the loop
// writes exactly this many bytes.
constexpr size_t kFileSize = size_t{1} << 30;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kRuns = 3;

// Reserves a unique name under /tmp with mkstemp and aborts when none can be made; the descriptor
// is closed at once so that both hashers open the file by its path, and the destructor removes the
// file.
class TempFile {
public:
    TempFile() {
        std::string pattern = "/tmp/velmora-hash-bench-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) std::abort();
        close(fd);
        path_ = pattern;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Xorshift output from a fixed seed, one 64-bit word at a time, so every run of the benchmark
// hashes the same bytes.
void FillWithPseudoRandomBytes(const std::string& path) {
    std::vector<uint64_t> block((size_t{1} << 20) / sizeof(uint64_t));
    uint64_t state = 0x9E3779B97F4A7C15ull;
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < kFileSize; written += block.size() * sizeof(uint64_t)) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * sizeof(uint64_t)));
    }
}

// Runs the work kRuns times and keeps the shortest wall-clock time.
template <typename F>
double BestSeconds(F run) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// "0x" and the digest openssl prints, or "" when openssl cannot be run.
std::string OpensslHashText(const std::string& path) {
    // With -r the digest comes first on the line, so its first 40 characters are the SHA-1 hex
    // digits; openssl's error output is dropped.
    const std::string command = "openssl dgst -sha1 -r '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // A failed exit status or no output line both give an empty text, which main takes to mean
    // openssl is not available.
    if (pclose(pipe) != 0 || !read) return {};
    return "0x" + std::string(line).substr(0, 40);
}
}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    TempFile file;
    FillWithPseudoRandomBytes(file.path());
    const std::wstring widePath = platform::LocaleToWide(file.path());

    CRule rule;
    bool hashed = true;
    // hashed stays true only if every run succeeds.
    const double ours = BestSeconds([&] { hashed = rule.ComputeHash(widePath) && hashed; });
    if (!hashed) {
        std::fprintf(stderr, "ComputeHash failed on %s\n", file.path().c_str());
        return 1;
    }
    std::printf("file: %s, %.0f MiB, best of %d runs (file in the page cache)\n",
                file.path().c_str(), kFileSize / kMiB, kRuns);
    std::printf("ComputeHash (Crypto++ SHA1, 64 KiB reads): %8.1f MiB/s  %s\n",
                kFileSize / kMiB / ours, rule.GetHashText().c_str());

    std::string opensslText;
    const double openssl = BestSeconds([&] { opensslText = OpensslHashText(file.path()); });
    if (opensslText.empty()) {
        std::printf("openssl dgst -sha1: not available\n");
        return 0;
    }
    std::printf("openssl dgst -sha1:                        %8.1f MiB/s  %s\n",
                kFileSize / kMiB / openssl, opensslText.c_str());
    // openssl divided by ours is ComputeHash's speed relative to openssl's, so a value above 1
    // means ComputeHash was faster.
    std::printf("ratio ComputeHash / openssl: %.2f; digests %s\n", openssl / ours,
                opensslText == rule.GetHashText() ? "agree" : "DIFFER");
    // The exit status is 1 when the two digests differ and 0 when they agree.
    return opensslText == rule.GetHashText() ? 0 : 1;
}
