/*
 * Computes a file's SHA-1 and stores it on a CRule as "0x" plus 40 lowercase hex digits, together
 * with the file's path. ReadOnlyFile opens the file and closes it at scope exit. DigestFile feeds
 * the digest chunk by chunk and asks the progress callback after each chunk whether to go on.
 * HashText formats the finished digest. On any failure the rule's hash text is set empty and its
 * path is left as it was.
 */
#include "rules/hash_progress.h"

#include <cryptopp/sha.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "config/rule.h"
#include "platform/codepage.h"

namespace {

// One read asks for at most this many bytes, and each read that returns data gives one progress
// report; a read may return fewer bytes.
constexpr size_t kReadChunk = 65536;

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::wstring& path) {
        // If the name holds a zero character, fd_ stays -1 and ComputeHashWithProgress treats the
        // file as one that could not be opened.
        const std::string name = platform::WideToAnsi(path);
        // A zero character would cut the name short and open some other file.
        if (name.find('\0') == std::string::npos) fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // Copying is deleted so that the descriptor is closed exactly once, by the one owner's
    // destructor.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Descriptor() const { return fd_; }

  private:
    int fd_ = -1;
};

bool DigestFile(int fd, CryptoPP::SHA1& digest, const HashProgress& progress) {
    struct stat info {};
    // A directory is refused before any read, as is a descriptor that fstat cannot describe.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    // A negative size reports a total of 0; the total is taken once, so a file that grows during
    // the read can report done above total.
    const uint64_t total = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    std::vector<CryptoPP::byte> buffer(kReadChunk);
    uint64_t done = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // End of file is the only success: an empty file returns true without a progress call, and
        // the digest is that of no bytes.
        if (got == 0) return true;
        if (got < 0) {
            // An interrupted read is retried and counts nothing toward done.
            if (errno == EINTR) continue;
            return false;
        }
        digest.Update(buffer.data(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
        // done is cumulative (65536, 131072, ...); an empty progress function is never called, and
        // a false answer abandons the digest.
        if (progress && !progress(done, total)) return false;
    }
}

// Writes the high nibble first, so a byte 0xA7 becomes "a7"; 20 digest bytes plus the prefix make
// 42 characters.
std::string HashText(const CryptoPP::byte (&hash)[CryptoPP::SHA1::DIGESTSIZE]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (const CryptoPP::byte byte : hash) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

}  // namespace

bool ComputeHashWithProgress(CRule& rule, const std::wstring& fullPath,
                             const HashProgress& progress) {
    CryptoPP::SHA1 digest;
    const ReadOnlyFile file(fullPath);
    if (file.Descriptor() < 0 || !DigestFile(file.Descriptor(), digest, progress)) {
        rule.SetHashText("");  // any text but a 42-character one makes the hash invalid
        return false;
    }
    CryptoPP::byte hash[CryptoPP::SHA1::DIGESTSIZE];
    digest.Final(hash);
    rule.SetHashText(HashText(hash));
    // The path is set only on this successful branch; a failed or stopped hash leaves it
    // unchanged.
    rule.SetPath(fullPath);
    return true;
}
