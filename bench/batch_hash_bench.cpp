// Hashing a folder of 2,000 files totalling 2 GiB with one worker per processor (HashFiles),
// against `find DIR -type f -print0 | xargs -0 -P 2 -n 50 openssl dgst -sha1` on the same files
// in the same run. The files are read from the page cache by both (each run warms it for the
// next), written under /tmp and removed afterwards. Usage: batch_hash_bench [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/hex.h"
#include "platform/locale_text.h"
#include "rules/batch_hash.h"
#include "rules/executable_listing.h"

namespace {
constexpr size_t kFiles = 2000;
constexpr uint64_t kTotalBytes = uint64_t{2} << 30;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = "/tmp/velmora-batch-hash-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sizes from half to one and a half times the mean, in a fixed order, adding up to the total.
void WriteFiles(const std::string& folder) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const uint64_t mean = kTotalBytes / kFiles;
    uint64_t left = kTotalBytes;
    std::vector<uint64_t> block;
    for (size_t i = 0; i < kFiles; ++i) {
        const uint64_t size = i + 1 == kFiles ? left : std::min(left, mean / 2 + next() % mean);
        left -= size;
        block.resize((size + 7) / 8);
        for (uint64_t& word : block) word = next();
        const std::string name = folder + "/sub" + std::to_string(i % 10);
        std::filesystem::create_directories(name);
        std::ofstream out(name + "/tool" + std::to_string(i) + ".exe", std::ios::binary);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(size));
    }
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The command as an administrator would type it. Its output is dropped: two openssl processes
// write into one pipe, and their lines can be cut into each other.
double RunOpenssl(const std::string& folder) {
    const std::string command = "find '" + folder +
                                "' -type f -print0 | xargs -0 -P 2 -n 50 openssl dgst -sha1 "
                                ">/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    if (status != 0) std::fprintf(stderr, "openssl run failed (%d)\n", status);
    return seconds;
}

// "0x" and the digest openssl gives for one file, or "" when openssl cannot be run.
std::string OpensslDigest(const std::string& path) {
    FILE* pipe = popen(("openssl dgst -sha1 -r '" + path + "'").c_str(), "r");
    if (!pipe) return {};
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    if (pclose(pipe) != 0 || !read) return {};
    return "0x" + std::string(line).substr(0, 40);
}

// Every 50th file's digest against openssl's, one file at a time.
bool AgreeWithOpenssl(const std::map<std::string, std::string>& digests) {
    size_t index = 0;
    for (const auto& [path, digest] : digests) {
        if (index++ % 50 != 0) continue;
        if (OpensslDigest(path) == digest) continue;
        std::fprintf(stderr, "%s: %s, openssl %s\n", path.c_str(), digest.c_str(),
                     OpensslDigest(path).c_str());
        return false;
    }
    return digests.size() == kFiles;
}

std::map<std::string, std::string> RunHashFiles(const std::string& folder, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    const ExecutableListing listing =
        ListExecutables(platform::LocaleToWide(folder), DefaultExecutableExtensions());
    BatchHashProgress progress;
    const std::vector<FileHashResult> outcomes = HashFiles(listing.files, progress);
    seconds = Seconds(start);
    std::map<std::string, std::string> digests;
    for (const FileHashResult& outcome : outcomes)
        if (outcome.ok())
            digests[platform::WideToLocale(outcome.path)] =
                "0x" + platform::HexText(outcome.digest.data(), outcome.digest.size());
    return digests;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TempFolder folder;
    std::printf("writing %zu files, %.1f GiB, under %s\n", kFiles,
                static_cast<double>(kTotalBytes) / (1 << 30), folder.path().c_str());
    WriteFiles(folder.path());

    std::vector<double> ours, theirs;
    std::map<std::string, std::string> digests;
    for (int run = 0; run < runs; ++run) {
        double oursSeconds = 0;
        // Alternated, so that a change of load on the machine touches both alike.
        digests = RunHashFiles(folder.path(), oursSeconds);
        const double theirSeconds = RunOpenssl(folder.path());
        ours.push_back(oursSeconds);
        theirs.push_back(theirSeconds);
        std::printf("run %d: HashFiles %.2f s, openssl %.2f s\n", run + 1, oursSeconds,
                    theirSeconds);
    }
    const bool agree = AgreeWithOpenssl(digests);
    const double ratio = Median(ours) / Median(theirs);
    std::printf("workers: %u\nmedian: HashFiles %.2f s (%.0f MiB/s), openssl %.2f s\n",
                DefaultHashWorkers(), Median(ours),
                static_cast<double>(kTotalBytes) / (1 << 20) / Median(ours), Median(theirs));
    std::printf("ratio HashFiles / openssl: %.3f (target <= 1.1)\ndigests agree: %s\n", ratio,
                agree ? "yes" : "NO");
    return agree ? 0 : 1;
}
