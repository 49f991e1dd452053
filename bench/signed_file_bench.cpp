// Opening and saving the largest signed configuration the console opens (16 MiB, about 84,000
// applications), beside SHA-1 of the same bytes, the floor of any verification: opening should
// cost little more than hashing. Medians of several runs, and the memory an open document holds;
// and the check before a save over the document's own file, which reads and hashes it again.
#include <cryptopp/sha.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "bench/measure.h"
#include "config/config_manager.h"
#include "config/envelope.h"
#include "config/open_document.h"
#include "config/replaced_version.h"
#include "platform/file_io.h"

namespace {
constexpr int kRuns = 7;

std::unique_ptr<CConfigManager> Open(const std::string& path) {
    auto document = std::make_unique<CConfigManager>();
    document->SetFileName(path);
    if (!document->LoadFromFile()) return nullptr;
    return document;
}

void Print(const char* what, const Timing& timing) {
    std::printf("%-36s %7.1f ms processor time (%.1f ms wall)\n", what, timing.cpuMs,
                timing.wallMs);
}
}  // namespace

int main() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "velmora-signed-file-bench.cfg").string();
    CConfigManager built;
    const int applications = FillLargeDocument(built, kMaxConfigFileSize);
    if (!built.SaveToFile(path).ok()) return 1;

    const size_t residentBefore = ResidentBytes(), allocatedBefore = AllocatedBytes();
    std::unique_ptr<CConfigManager> held = Open(path);
    const size_t residentHeld = ResidentBytes() - residentBefore;
    const size_t allocatedHeld = AllocatedBytes() - allocatedBefore;
    if (!held) return 1;

    std::vector<Timing> open, save, hash;
    std::string bytes;
    for (int run = 0; run < kRuns; ++run) {
        Stopwatch stopwatch;
        std::unique_ptr<CConfigManager> document = Open(path);
        open.push_back(stopwatch.Elapsed());
        if (!document) return 1;

        stopwatch.Restart();
        if (!document->SaveToFile(path).ok()) return 1;
        save.push_back(stopwatch.Elapsed());

        platform::ReadRegularFile(path, kMaxConfigFileSize, bytes);
        stopwatch.Restart();
        CryptoPP::SHA1 sha;
        CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
        sha.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(bytes.data()),
                            bytes.size());
        hash.push_back(stopwatch.Elapsed());
    }
    OpenDocument opened;
    if (!opened.Open(std::filesystem::path(path).wstring())) return 1;
    bool changed = false;
    const Timing check = MedianOfRuns(kRuns, [&] { changed = changed || opened.ChangedOnDisk(); });
    if (changed) return 1;

    // A save over another version of the file first keeps that version in the history: it is
    // read, verified and compared with the document, then written there.
    const std::filesystem::path historyFolder =
        std::filesystem::temp_directory_path() / "velmora-signed-file-bench-history";
    std::filesystem::remove_all(historyFolder);
    SetVersionHistory(std::make_unique<VersionHistory>(historyFolder.string()));
    std::vector<Timing> keeping;
    for (int run = 0; run < kRuns; ++run) {
        held->DeleteApplication(1);  // another policy than the file holds
        Stopwatch stopwatch;
        if (!held->SaveToFile(path).ok()) return 1;
        keeping.push_back(stopwatch.Elapsed());
    }
    SetVersionHistory(nullptr);
    std::filesystem::remove_all(historyFolder);
    std::filesystem::remove(path);

    std::printf("\nfile: %.2f MiB, %d applications, %zu pairs, medians of %d runs\n",
                bytes.size() / 1048576.0, applications, held->Pairs().size(), kRuns);
    Print("open (read, parse, verify):", Median(open));
    Print("save (format, sign, write, flush):", Median(save));
    Print("SHA-1 of the same bytes:", Median(hash));
    Print("changed on disk? (before a save):", check);
    Print("save keeping the version it replaces:", Median(keeping));
    std::printf("memory the open document holds: %.1f MiB (resident growth %.1f MiB)\n",
                allocatedHeld / 1048576.0, residentHeld / 1048576.0);
    return 0;
}
