#include "tools/velmora_cfg/key_pair_files.h"

#include <cryptopp/misc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_descriptor.h"
#include "platform/file_io.h"
#include "platform/save_temporary.h"
#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

namespace {
constexpr mode_t kPrivateKeyMode = 0600;
constexpr mode_t kPublicKeyMode = 0644;
constexpr unsigned kNameAttempts = 100;
// An old key file larger than this is no key the console reads; it is still never lost.
constexpr size_t kMaxKeptFileSize = 1 << 20;

bool Fail(const std::string& path, const char* what, int error = errno) {
    Complain(path, std::string(what) + ": " + platform::SystemErrorText(error));
    return false;
}

using platform::FileDescriptor;
using platform::TemporaryFile;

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

// The new file for path, complete and flushed beside it with mode, ready to take path's place.
bool WriteTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                    TemporaryFile& temporary) {
    // Created with no more than mode allows, so that no one opens a key file meant to be
    // owner-only before its mode is set; set then whatever the umask took away.
    if (const int error = temporary.Create(mode))
        return Fail(path, "cannot create a temporary file beside the key file", error);
    if (fchmod(temporary.fd(), mode) != 0) return Fail(path, "cannot write the key file");
    if (const int error = temporary.Write(bytes))
        return Fail(path, "cannot write the key file", error);
    return true;
}

// A new file at name holding bytes, owner-only, or false with errno (EEXIST: name is taken).
bool WriteOwnerOnlyCopy(const std::string& name, std::string_view bytes) {
    FileDescriptor file(
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateKeyMode));
    if (!file.valid()) return false;
    if (platform::WriteAll(file.get(), bytes) && file.SyncAndClose()) return true;
    const int error = errno;
    unlink(name.c_str());
    errno = error;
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
    const auto NameFor = [&](unsigned attempt) {
        return path + ".old-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    };
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = NameFor(attempt);
        if (link(path.c_str(), name.c_str()) == 0) {
            kept = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    std::string bytes;
    const platform::ReadStatus status =
        platform::ReadRegularFile(path, kMaxKeptFileSize, bytes).status;
    if (status == platform::ReadStatus::Ok || status == platform::ReadStatus::Empty) {
        for (unsigned attempt = 0; attempt < kNameAttempts && kept.empty(); ++attempt) {
            std::string name = NameFor(attempt);
            if (WriteOwnerOnlyCopy(name, bytes))
                kept = std::move(name);
            else if (errno != EEXIST)
                break;
        }
    }
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
    if (!kept.empty()) return true;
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
    TemporaryFile privateTemporary(paths.privateKey), publicTemporary(paths.publicKey);
    std::string oldPrivateKey;
    if (!WriteTemporary(paths.privateKey, privateKey, kPrivateKeyMode, privateTemporary) ||
        !WriteTemporary(paths.publicKey, publicKey, kPublicKeyMode & ~mask, publicTemporary) ||
        !KeepOldFile(paths.privateKey, oldPrivateKey))
        return false;  // the temporary files go with their objects
    if (const int error = privateTemporary.Replace(paths.privateKey)) {
        Fail(paths.privateKey, "cannot replace the key file", error);
        if (!oldPrivateKey.empty()) unlink(oldPrivateKey.c_str());
        return false;
    }
    if (const int error = publicTemporary.Replace(paths.publicKey)) {
        // A new private key beside the old public key pairs with nothing: undo the first step.
        const bool restored = PutBack(paths.privateKey, oldPrivateKey);
        Fail(paths.publicKey, "cannot replace the key file", error);
        if (restored) Complain(paths.privateKey, "left as it was");
        return false;
    }
    if (!oldPrivateKey.empty()) unlink(oldPrivateKey.c_str());
    platform::SyncDirectoryOf(paths.privateKey);
    return true;
}

}  // namespace velmora_cfg
