// Opening and saving the largest signed configuration the console opens (16 MiB, about 84,000
// applications), beside SHA-1 of the same bytes, the floor of any verification: opening should
// cost little more than hashing. Medians of several runs, and the memory an open document holds.
#include <cryptopp/sha.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "config/config_manager.h"
#include "config/envelope.h"
#include "platform/file_io.h"

namespace {
constexpr int kRuns = 7;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianMs(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1e3;
}

std::unique_ptr<CConfigManager> Open(const std::string& path) {
    auto document = std::make_unique<CConfigManager>();
    document->SetFileName(path);
    if (!document->LoadFromFile()) return nullptr;
    return document;
}
}  // namespace

int main() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "velmora-signed-file-bench.cfg").string();
    CConfigManager built;
    const int applications = FillLargeDocument(built, kMaxConfigFileSize);
    if (!built.SaveToFile(path)) return 1;

    const size_t residentBefore = ResidentBytes(), allocatedBefore = AllocatedBytes();
    std::unique_ptr<CConfigManager> held = Open(path);
    const size_t residentHeld = ResidentBytes() - residentBefore;
    const size_t allocatedHeld = AllocatedBytes() - allocatedBefore;
    if (!held) return 1;

    std::vector<double> open, save, hash;
    std::string bytes;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CConfigManager> document = Open(path);
        open.push_back(SecondsSince(start));
        if (!document) return 1;

        start = std::chrono::steady_clock::now();
        if (!document->SaveToFile(path)) return 1;
        save.push_back(SecondsSince(start));

        platform::ReadWholeFile(path, kMaxConfigFileSize, bytes);
        start = std::chrono::steady_clock::now();
        CryptoPP::SHA1 sha;
        CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
        sha.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(bytes.data()),
                            bytes.size());
        hash.push_back(SecondsSince(start));
    }
    std::filesystem::remove(path);

    std::printf("\nfile: %.2f MiB, %d applications, %zu pairs, medians of %d runs\n",
                bytes.size() / 1048576.0, applications, held->Pairs().size(), kRuns);
    std::printf("open (read, parse, verify):        %7.1f ms\n", MedianMs(open));
    std::printf("save (format, sign, write, flush): %7.1f ms\n", MedianMs(save));
    std::printf("SHA-1 of the same bytes:           %7.1f ms\n", MedianMs(hash));
    std::printf("memory the open document holds: %.1f MiB (resident growth %.1f MiB)\n",
                allocatedHeld / 1048576.0, residentHeld / 1048576.0);
    return 0;
}
