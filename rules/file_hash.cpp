/*
 * Computes SHA-1 digests with Crypto++: HashFile streams a file through DigestFile in 64 KiB
 * reads, and DigestOfBytes hashes a buffer already in memory.
 */
#include "rules/file_hash.h"

#include <cryptopp/sha.h>

#include <vector>

#include "platform/sequential_file.h"

namespace {
constexpr size_t kReadChunk = 65536;

// Feeds the whole file to digest; false when a read fails (a directory fails here too) or
// progress asks to stop.
bool DigestFile(platform::SequentialFile& file, CryptoPP::SHA1& digest,
                const HashProgress& progress) {
    // The size is only passed on to progress. Reading stops at the end of the file, not at this
    // size, so a file that changes is hashed as it is read.
    const uint64_t total = file.Size();
    std::vector<CryptoPP::byte> buffer(kReadChunk);
    uint64_t done = 0;
    for (;;) {
        const int64_t got = file.Read(buffer.data(), buffer.size());
        // A read of zero bytes marks the end of the file.
        if (got == 0) return true;
        if (got < 0) return false;
        digest.Update(buffer.data(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
        if (progress && !progress(done, total)) return false;
    }
}
}  // namespace

bool HashFile(const std::wstring& fullPath, Sha1Digest& digest, std::string& problem,
              const HashProgress& progress) {
    CryptoPP::SHA1 sha1;
    platform::SequentialFile file(fullPath);
    const bool digested = file.IsOpen() && DigestFile(file, sha1, progress);
    // This is copied whether or not hashing succeeded. It stays empty after a progress stop, since
    // the file records text only for its own failures.
    problem = file.Problem();
    if (!digested) return false;
    static_assert(CryptoPP::SHA1::DIGESTSIZE == std::tuple_size_v<Sha1Digest>);
    // The 20 bytes are written only here, so a failed hash leaves digest as it was.
    sha1.Final(digest.data());
    return true;
}

Sha1Digest DigestOfBytes(std::string_view bytes) {
    Sha1Digest digest{};
    CryptoPP::SHA1().CalculateDigest(
        digest.data(), reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return digest;
}
