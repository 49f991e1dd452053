// Saving a document so that the file on disk is always either the old text or the new one,
// whole, and stays the file it was: its owner, group, mode, extended attributes and links.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/file_io.h"
#include "platform/save_temporary.h"
#include "platform/trace.h"

namespace platform {
namespace {
constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP

bool IsAccessError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

WriteResult Failure(int error) {
    return {IsAccessError(error) ? WriteResult::AccessDenied : WriteResult::Failed, error,
            SystemErrorText(error)};
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links at path ends in, also when that file does not exist yet:
// saving through a dangling link creates its target, as editors do.
int FollowLinks(const std::string& requested, std::string& path) {
    path = requested;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        std::string target(static_cast<size_t>(info.st_size) + 256, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        if (static_cast<size_t>(length) >= target.size()) return ENAMETOOLONG;
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    return ELOOP;
}

// The names of a file's extended attributes from a listxattr-style call, none where the file
// system keeps none; nullopt when they cannot be read.
template <class List>
std::optional<std::vector<std::string>> AttributeNames(List list) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0 && errno == ENOTSUP) return std::vector<std::string>{};
        if (size < 0) return std::nullopt;
        std::string buffer(static_cast<size_t>(size), '\0');
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;  // an attribute was added meanwhile
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (size_t at = 0; at < static_cast<size_t>(got); at += names.back().size() + 1)
            names.emplace_back(buffer.c_str() + at);
        return names;
    }
    return std::nullopt;
}

template <class Get>
std::optional<std::string> AttributeValue(Get get) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = get(value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<size_t>(got));
        return value;
    }
    return std::nullopt;
}

// Gives the file open at fd exactly the extended attributes of the file at original: access
// control lists, security labels, user data. False when the system refuses one, as it may a
// security label the user cannot set.
bool CopyAttributes(const std::string& original, int fd) {
    const auto wanted = AttributeNames(
        [&](char* names, size_t size) { return llistxattr(original.c_str(), names, size); });
    const auto present =
        AttributeNames([&](char* names, size_t size) { return flistxattr(fd, names, size); });
    if (!wanted || !present) return false;
    // What the new file took from its folder (a default access list) and the old file lacks.
    for (const std::string& name : *present)
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() &&
            fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const std::string& name : *wanted) {
        const auto value = AttributeValue([&](char* bytes, size_t size) {
            return lgetxattr(original.c_str(), name.c_str(), bytes, size);
        });
        if (!value) return false;
        const auto current = AttributeValue(
            [&](char* bytes, size_t size) { return fgetxattr(fd, name.c_str(), bytes, size); });
        if (current == value) continue;  // a label the same already needs no right to set
        if (fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    return true;
}

// A save holds a lock on its temporary file until it ends; the system drops it when the
// process dies. A temporary file nobody holds is what a killed save left: it goes.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    DIR* listing = opendir(directory.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsSaveTemporaryOf(name, target)) continue;
        const int fd =
            openat(dirfd(listing), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(listing), name.c_str(), 0);
        close(fd);
    }
    closedir(listing);
}

// The file's bytes as they stand, to put back should writing over them fail; false when they
// cannot be read (a file the user may write but not read): then nothing can be put back.
bool ReadCurrentBytes(int fd, size_t size, std::string& bytes) {
    bytes.assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Reserves the blocks for size bytes, so that a full disk shows before the file is touched;
// 0 also where the file system cannot reserve.
int ReserveSpace(int fd, size_t size) {
    if (size == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
}

// fsync, told to the trace: the text must be on the disk before it takes the old one's place or
// the save ends, or a crash can leave an empty or partly written file; the trace shows the order.
int Flush(int fd, const std::string& what) {
    if (fsync(fd) != 0) return errno;
    Trace("save: flushed %s\n", what.c_str());
    return 0;
}

// Makes bytes the whole content of the file at path, open at fd, flushed to disk; 0 or the
// errno of the failure.
int WriteWhole(int fd, std::string_view bytes, const std::string& path) {
    errno = 0;
    if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes) ||
        ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return errno ? errno : EIO;
    Trace("save: wrote %s in place\n", path.c_str());
    return Flush(fd, path);
}

// Writing over the file itself keeps everything the file is, and is the only way left where
// the directory may not be written or a new file could not take the old one's owner. The
// text is complete in memory before the first byte changes, and a write that fails half-way
// puts the old bytes back. Only a process killed during the write can leave a mix.
WriteResult WriteInPlace(const std::string& path, std::string_view bytes) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    FileDescriptor file(open(path.c_str(), O_RDWR | kFlags));
    if (!file.valid() && errno == EACCES)
        file = FileDescriptor(open(path.c_str(), O_WRONLY | kFlags));
    if (!file.valid()) return Failure(errno);
    const int fd = file.get();
    int error = 0;
    struct stat info {};
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    std::string previous;
    const bool restorable =
        error == 0 && ReadCurrentBytes(fd, static_cast<size_t>(info.st_size), previous);
    if (error == 0) error = ReserveSpace(fd, bytes.size());
    if (error == 0) {
        error = WriteWhole(fd, bytes, path);
        if (error != 0 && restorable) WriteWhole(fd, previous, path);
    }
    if (!file.Close() && error == 0) error = errno;
    return error == 0 ? WriteResult{} : Failure(error);
}

// A new name for the same file, by rename, would split its hard links.
bool HasOtherNames(const struct stat& info) { return info.st_nlink > 1; }

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target)
    : directory_(DirectoryOf(target)), target_(target) {}

int TemporaryFile::Create(mode_t mode) {
    // Linking an unnamed file needs its /proc/self/fd entry.
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = FileDescriptor(open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd_.valid()) return Lock();
        // Only the file system's refusal of unnamed files leaves a named one to try.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = RandomName();
        fd_ = FileDescriptor(open((directory_ + "/" + name).c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd_.valid()) {
            name_ = name;
            return Lock();
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

bool TemporaryFile::TakeOwnerAndMode(const std::string& path, const struct stat& original) {
    struct stat own {};
    if (fstat(fd(), &own) != 0) return false;
    if ((own.st_uid != original.st_uid || own.st_gid != original.st_gid) &&
        fchown(fd(), original.st_uid, original.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-id bits. The access list last, as it holds
    // the group bits of the mode.
    return fchmod(fd(), original.st_mode & 07777) == 0 && CopyAttributes(path, fd());
}

int TemporaryFile::Write(std::string_view bytes) {
    errno = 0;
    if (!WriteAll(fd(), bytes)) return errno ? errno : EIO;
    Trace("save: wrote the new text of %s\n", target_.c_str());
    return Flush(fd(), "the new text of " + target_);
}

int TemporaryFile::Replace(const std::string& target) {
    if (name_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd());
        for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
            const std::string name = RandomName();
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (directory_ + "/" + name).c_str(),
                       AT_SYMLINK_FOLLOW) == 0)
                name_ = name;
            else if (errno != EEXIST)
                return errno;
        }
        if (name_.empty()) return EEXIST;
    }
    if (rename((directory_ + "/" + name_).c_str(), target.c_str()) != 0) return errno;
    Trace("save: renamed the new text over %s\n", target.c_str());
    name_.clear();
    return 0;
}

void TemporaryFile::Discard() {
    if (!name_.empty()) unlink((directory_ + "/" + name_).c_str());
    name_.clear();
    fd_.Close();
}

int TemporaryFile::Lock() { return flock(fd(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }

std::string TemporaryFile::RandomName() const {
    std::random_device random;
    char tail[16];
    std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
    return SaveTemporaryName(target_, tail);
}

void SyncDirectoryOf(const std::string& path) {
    const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    if (fsync(dir) == 0) Trace("save: flushed the folder of %s\n", path.c_str());
    close(dir);
}

WriteResult WriteFileAtomically(const std::string& requestedPath, std::string_view bytes) {
    std::string path;
    if (const int error = FollowLinks(requestedPath, path)) return Failure(error);
    struct stat existing {};
    const bool exists = lstat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return Failure(errno);
    if (exists && S_ISDIR(existing.st_mode)) return Failure(EISDIR);
    // A FIFO or a device: writing would block or go elsewhere than a file.
    if (exists && !S_ISREG(existing.st_mode))
        return {WriteResult::Failed, EINVAL, "it is not a regular file"};
    // Writing into a file the user may not write must fail even where the directory allows
    // the rename, as saving over it in place would.
    if (exists && access(path.c_str(), W_OK) != 0) return Failure(errno);

    RemoveStaleTemporaries(path);
    if (exists && HasOtherNames(existing)) return WriteInPlace(path, bytes);

    TemporaryFile temporary(path);
    if (const int error = temporary.Create(0666)) {
        // A directory the user may not write to still lets a writable file be written.
        if (exists && IsAccessError(error)) return WriteInPlace(path, bytes);
        return Failure(error);
    }
    if (exists && !temporary.TakeOwnerAndMode(path, existing)) {
        temporary.Discard();
        return WriteInPlace(path, bytes);
    }
    if (const int error = temporary.Write(bytes)) return Failure(error);
    if (const int error = temporary.Replace(path)) {
        temporary.Discard();
        // A sticky directory refuses to replace another user's file.
        if (exists && IsAccessError(error)) return WriteInPlace(path, bytes);
        return Failure(error);
    }
    temporary.Discard();
    SyncDirectoryOf(path);  // make the rename itself durable
    return {};
}

}  // namespace platform
