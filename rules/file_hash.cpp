// The SHA-1 digest of an executable for a hash rule, read in one streaming pass so that a file
// of any size takes the same small, fixed amount of memory.
#include <cryptopp/sha.h>

#include <vector>

#include "config/rule.h"
#include "platform/sequential_file.h"

namespace {
constexpr size_t kReadChunk = 65536;

// Feeds the whole file to digest; false when a read fails (a directory fails here too) or
// progress asks to stop.
bool DigestFile(platform::SequentialFile& file, CryptoPP::SHA1& digest,
                const HashProgress& progress) {
    const uint64_t total = file.Size();
    std::vector<CryptoPP::byte> buffer(kReadChunk);
    uint64_t done = 0;
    for (;;) {
        const int64_t got = file.Read(buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) return false;
        digest.Update(buffer.data(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
        if (progress && !progress(done, total)) return false;
    }
}
}  // namespace

bool CRule::ComputeHash(const std::wstring& fullPath, const HashProgress& progress) {
    CryptoPP::SHA1 digest;
    platform::SequentialFile file(fullPath);
    const bool digested = file.IsOpen() && DigestFile(file, digest, progress);
    hashProblem_ = file.Problem();
    if (!digested) {
        hashValid_ = false;
        return false;
    }
    static_assert(CryptoPP::SHA1::DIGESTSIZE == std::tuple_size_v<decltype(hash_)>);
    digest.Final(hash_.data());
    hashValid_ = true;
    path_ = fullPath;
    return true;
}
