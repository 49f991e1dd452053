#include "tools/velmora_cfg/key_pair_files.h"

#include <cryptopp/misc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_io.h"
#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

namespace {
constexpr mode_t kPrivateKeyMode = 0600;
constexpr mode_t kPublicKeyMode = 0644;
constexpr unsigned kNameAttempts = 100;
// An old key file larger than this is no key the console reads; it is still never lost.
constexpr size_t kMaxKeptFileSize = 1 << 20;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, reporting whether the data reached the disk.
    bool SyncAndClose() {
        const bool synced = fsync(fd_) == 0;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return synced && closed;
    }

  private:
    int fd_;
};

bool Fail(const std::string& path, const char* what) {
    Complain(path, std::string(what) + ": " + std::strerror(errno));
    return false;
}

int CreateExclusively(const std::string& path, mode_t mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST)
        Complain(path, "exists already; it is never replaced without --force");
    else if (fd < 0)
        Fail(path, "cannot create the key file");
    return fd;
}

bool WriteNewFile(FileDescriptor& file, const std::string& path, std::string_view bytes) {
    if (platform::WriteAll(file.get(), bytes) && file.SyncAndClose()) return true;
    return Fail(path, "cannot write the key file");
}

// A temporary file beside path holding bytes with mode, ready to be renamed over path.
bool WriteTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                    std::string& temporary) {
    temporary = path + ".XXXXXX";
    FileDescriptor file(mkstemp(temporary.data()));  // created owner-only
    if (file.get() < 0) return Fail(path, "cannot create a temporary file beside the key file");
    if (fchmod(file.get(), mode) == 0 && platform::WriteAll(file.get(), bytes) && file.SyncAndClose())
        return true;
    Fail(path, "cannot write the key file");
    unlink(temporary.c_str());
    return false;
}

// Gives the file at path a second name beside it (a copy, owner-only, where the filesystem has
// no hard links), so that it can be put back when the pair cannot be completed. kept stays ""
// when there is no file at path.
bool KeepOldFile(const std::string& path, std::string& kept) {
    kept.clear();
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT || Fail(path, "cannot look at the key file");
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name =
            path + ".old-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (link(path.c_str(), name.c_str()) == 0) {
            kept = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    std::string bytes;
    const platform::ReadStatus status =
        platform::ReadRegularFile(path, kMaxKeptFileSize, bytes).status;
    const bool copied =
        (status == platform::ReadStatus::Ok || status == platform::ReadStatus::Empty) &&
        WriteTemporary(path, bytes, kPrivateKeyMode, kept);
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    if (copied) return true;
    kept.clear();
    Complain(path, "cannot keep the old key file while it is replaced; nothing was changed");
    return false;
}

// Undoes the replacement of path: the kept file takes its name again, or, when there was none,
// the new file goes.
bool PutBack(const std::string& path, const std::string& kept) {
    if (kept.empty() ? unlink(path.c_str()) == 0 : rename(kept.c_str(), path.c_str()) == 0)
        return true;
    Fail(path, kept.empty() ? "cannot remove the new key file"
                            : ("cannot put the old key file back; it is kept as " + kept).c_str());
    return false;
}
}  // namespace

KeyPairPaths KeyPairPathsIn(const std::string& directory) {
    std::string prefix = directory;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return {prefix + "vm-private.key", prefix + "vm-public.key"};
}

bool CreateKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                        std::string_view publicKey) {
    FileDescriptor privateFile(CreateExclusively(paths.privateKey, kPrivateKeyMode));
    if (privateFile.get() < 0) return false;
    FileDescriptor publicFile(CreateExclusively(paths.publicKey, kPublicKeyMode));
    const bool publicCreated = publicFile.get() >= 0;
    const bool written = publicCreated && WriteNewFile(privateFile, paths.privateKey, privateKey) &&
                         WriteNewFile(publicFile, paths.publicKey, publicKey);
    if (!written) {
        // Half a pair is worse than none: take back what this call created, and only that.
        unlink(paths.privateKey.c_str());
        if (publicCreated) unlink(paths.publicKey.c_str());
        return false;
    }
    platform::SyncDirectoryOf(paths.privateKey);
    return true;
}

bool ReplaceKeyPairFiles(const KeyPairPaths& paths, std::string_view privateKey,
                         std::string_view publicKey) {
    const mode_t mask = umask(0);
    umask(mask);
    std::string privateTemporary, publicTemporary, oldPrivateKey;
    if (!WriteTemporary(paths.privateKey, privateKey, kPrivateKeyMode, privateTemporary))
        return false;
    if (!WriteTemporary(paths.publicKey, publicKey, kPublicKeyMode & ~mask, publicTemporary)) {
        unlink(privateTemporary.c_str());
        return false;
    }
    if (!KeepOldFile(paths.privateKey, oldPrivateKey)) {
        unlink(privateTemporary.c_str());
        unlink(publicTemporary.c_str());
        return false;
    }
    if (rename(privateTemporary.c_str(), paths.privateKey.c_str()) != 0) {
        Fail(paths.privateKey, "cannot replace the key file");
        unlink(privateTemporary.c_str());
        unlink(publicTemporary.c_str());
        if (!oldPrivateKey.empty()) unlink(oldPrivateKey.c_str());
        return false;
    }
    if (rename(publicTemporary.c_str(), paths.publicKey.c_str()) != 0) {
        // A new private key beside the old public key pairs with nothing: undo the first step.
        const int error = errno;
        unlink(publicTemporary.c_str());
        const bool restored = PutBack(paths.privateKey, oldPrivateKey);
        errno = error;
        Fail(paths.publicKey, "cannot replace the key file");
        if (restored) Complain(paths.privateKey, "left as it was");
        return false;
    }
    if (!oldPrivateKey.empty()) unlink(oldPrivateKey.c_str());
    platform::SyncDirectoryOf(paths.privateKey);
    return true;
}

}  // namespace velmora_cfg
