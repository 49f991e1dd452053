// Saves and opens a signed configuration of 16 MiB and compares both with the time to SHA-1
// the same bytes: opening should cost little more than hashing.
#include <cryptopp/sha.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "config/config_manager.h"
#include "config/envelope.h"
#include "platform/file_io.h"

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
    CConfigManager doc;
    doc.InitNewDocument();
    for (int app = 1; doc.Pairs().size() * 44 < kMaxConfigFileSize - 4096; ++app) {
        const std::string n = std::to_string(app);
        doc.Pairs().addPair("Application" + n + "_name", "C:\\Tools\\tool" + n + ".exe");
        doc.Pairs().addPair("Application" + n + "_ruleType", "path");
        doc.Pairs().addPair("Application" + n + "_ruleValue", "?o*p\\tool" + n + ".exe");
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "velmora-bench.cfg").string();

    auto start = std::chrono::steady_clock::now();
    if (!doc.SaveToFile(path)) return 1;
    const double save = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    CConfigManager loaded;
    loaded.SetFileName(path);
    if (!loaded.LoadFromFile()) return 1;
    const double load = SecondsSince(start);

    std::string bytes;
    platform::ReadWholeFile(path, kMaxConfigFileSize, bytes);
    start = std::chrono::steady_clock::now();
    CryptoPP::SHA1 sha;
    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    sha.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    const double hash = SecondsSince(start);
    std::filesystem::remove(path);

    std::printf("\nfile: %.1f MiB, %zu pairs\n", bytes.size() / 1048576.0, loaded.Pairs().size());
    std::printf("save (format, sign, write, flush): %.3f s\n", save);
    std::printf("open (read, parse, verify):        %.3f s\n", load);
    std::printf("SHA-1 of the same bytes:           %.3f s\n", hash);
    return 0;
}
