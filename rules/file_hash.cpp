// The SHA-1 digest of an executable for a hash rule, read in one streaming pass so that a file
// of any size takes the same small, fixed amount of memory.
#include <cryptopp/sha.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "config/rule.h"
#include "platform/codepage.h"

namespace {
constexpr size_t kReadChunk = 65536;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

int OpenForSequentialRead(const std::wstring& path) {
    const std::string name = platform::WideToAnsi(path);
    // A zero character would cut the name short and open some other file.
    if (name.find('\0') != std::string::npos) return -1;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// Feeds the whole file to digest; false when a read fails (a directory fails here too) or
// progress asks to stop.
bool DigestFile(int fd, CryptoPP::SHA1& digest, const HashProgress& progress) {
    struct stat info {};
    const uint64_t total =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    std::vector<CryptoPP::byte> buffer(kReadChunk);
    uint64_t done = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        digest.Update(buffer.data(), static_cast<size_t>(got));
        done += static_cast<uint64_t>(got);
        if (progress && !progress(done, total)) return false;
    }
}
}  // namespace

bool CRule::ComputeHash(const std::wstring& fullPath, const HashProgress& progress) {
    CryptoPP::SHA1 digest;
    const FileDescriptor file(OpenForSequentialRead(fullPath));
    if (file.get() < 0 || !DigestFile(file.get(), digest, progress)) {
        hashValid_ = false;
        return false;
    }
    static_assert(CryptoPP::SHA1::DIGESTSIZE == std::tuple_size_v<decltype(hash_)>);
    digest.Final(hash_.data());
    hashValid_ = true;
    path_ = fullPath;
    return true;
}
