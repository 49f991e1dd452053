#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/large_block.h"

namespace platform {
namespace {
bool IsAccessError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

WriteResult Failure(int error) {
    return {IsAccessError(error) ? WriteResult::AccessDenied : WriteResult::Failed, error};
}

std::string ResolveLink(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t ModeForNewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncDirectoryOf(const std::string& path) {
    const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

ReadStatus ReadWholeFile(const std::string& path, size_t maxSize, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadStatus::CannotOpen;
    struct stat info {};
    ReadStatus status = ReadStatus::Ok;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        status = ReadStatus::CannotOpen;
    } else if (info.st_size == 0) {
        status = ReadStatus::Empty;
    } else if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        status = ReadStatus::TooLarge;
    } else {
        bytes.reserve(static_cast<size_t>(info.st_size));
        AdviseHugePages(bytes.data(), bytes.capacity());
        bytes.assign(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        if (done != bytes.size()) {
            bytes.clear();
            status = ReadStatus::ShortRead;
        }
    }
    close(fd);
    return status;
}

WriteResult WriteFileAtomically(const std::string& requestedPath, std::string_view bytes) {
    const std::string path = ResolveLink(requestedPath);
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return Failure(EISDIR);
    // Writing into a file the user may not write must fail even where the directory allows
    // the rename, as saving over it in place would.
    if (exists && access(path.c_str(), W_OK) != 0) return Failure(errno);

    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return Failure(errno);

    int error = 0;
    if (fchmod(fd, exists ? (existing.st_mode & 07777) : ModeForNewFile()) != 0 ||
        !WriteAll(fd, bytes) || fsync(fd) != 0)
        error = errno ? errno : EIO;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return Failure(error);
    }
    SyncDirectoryOf(path);  // make the rename itself durable
    return {};
}

}  // namespace platform
