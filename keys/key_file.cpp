// Reading one key file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "keys/key_state.h"
#include "platform/trace.h"

namespace {

// The codes LoadKeyFromLocation reports, in the numbering callers of key discovery know.
enum : uint32_t {
    kInvalidFunction = 1,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kNotEnoughMemory = 8,
    kNotReady = 21,
    kGeneralFailure = 31,
    kInsufficientBuffer = 122,
    kFilenameTooLong = 206,
};

bool DirectoryExists(const std::string& directory) {
    struct stat info;
    return directory.empty() || (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

uint32_t OpenErrorCode(int error, const std::string& directory) {
    switch (error) {
        case ENOENT:
            return DirectoryExists(directory) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case ENOMEDIUM:
        case ENXIO:
            return kNotReady;
        case EIO:
            return kInvalidFunction;
        case EACCES:
        case EPERM:
        case EISDIR:
            return kAccessDenied;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case ENOMEM:
            return kNotEnoughMemory;
        case ENAMETOOLONG:
            return kFilenameTooLong;
        default:
            return kGeneralFailure;
    }
}

void TraceOpenFailure(uint32_t code, const std::string& path, KeyKind kind) {
    switch (code) {
        case kFileNotFound:
            Trace(": %s key not found.\n", kind == KeyKind::Private ? "Private" : "Public");
            break;
        case kPathNotFound:
            Trace(": Directory does not exist.\n");
            break;
        case kNotReady:
            Trace(": No media in this drive, or device not ready.\n");
            break;
        case kInvalidFunction:
            Trace(": Media not accessible.\n");
            break;
        default:
            Trace("\n  CreateFile( \"%s\" ) failed, gle = %lu\n", path.c_str(),
                  static_cast<unsigned long>(code));
    }
}

// Opens path for reading. Only a regular file is a key file: a FIFO would block the start-up
// and a device would never end, so both are refused like a directory.
int OpenKeyFile(const std::string& path, uint32_t& code, const std::string& directory) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        code = OpenErrorCode(errno, directory);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        code = kAccessDenied;
        return -1;
    }
    return fd;
}

// Reads until the end of the file or until buffer is full; -1 with errno on a read error.
ssize_t ReadUpTo(int fd, uint8_t* buffer, uint32_t bufferSize) {
    size_t total = 0;
    while (total < bufferSize) {
        const ssize_t n = read(fd, buffer + total, bufferSize - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(total);
}

}  // namespace

uint32_t LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                             const std::string& directory, KeyKind kind) {
    length = 0;
    const std::string path =
        directory + (kind == KeyKind::Private ? "vm-private.key" : "vm-public.key");
    uint32_t code = 0;
    const int fd = OpenKeyFile(path, code, directory);
    if (fd < 0) {
        TraceOpenFailure(code, path, kind);
        return code;
    }
    const ssize_t count = ReadUpTo(fd, buffer, bufferSize);
    const int readError = count < 0 ? errno : 0;
    close(fd);
    const uint32_t read = count < 0 ? 0 : static_cast<uint32_t>(count);
    // A file that fills the buffer may go on beyond it: never take a key that may be cut short.
    if (count >= 0 && read < bufferSize) {
        length = read;
        Trace("%s  Loaded key \"%s\" (%lu bytes)\n", kind == KeyKind::Private ? "\n" : "",
              path.c_str(), static_cast<unsigned long>(read));
        return 0;
    }
    std::memset(buffer, 0, read);  // what was read of a refused file is not a key
    code = readError != 0 ? OpenErrorCode(readError, directory) : kInsufficientBuffer;
    Trace("\n  LoadKeyFromLocation(): ReadFile( \"%s\" ) failed; gle = %lu, n = %lu/%lu\n",
          path.c_str(), static_cast<unsigned long>(readError != 0 ? code : 0),
          static_cast<unsigned long>(read), static_cast<unsigned long>(bufferSize));
    return code;
}
