#include "keys/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_descriptor.h"
#include "platform/file_io.h"
#include "platform/trace.h"

namespace {

KeyFileStatus StatusOfError(int error) {
    switch (error) {
        case ENOENT:
            return KeyFileStatus::FileNotFound;
        case ENOTDIR:
            return KeyFileStatus::PathNotFound;
        case ENOMEDIUM:
        case ENXIO:
            return KeyFileStatus::NotReady;
        case EIO:
            return KeyFileStatus::MediaNotAccessible;
        case EACCES:
        case EPERM:
        case EISDIR:
            return KeyFileStatus::AccessDenied;
        case EMFILE:
        case ENFILE:
            return KeyFileStatus::TooManyOpenFiles;
        case ENOMEM:
            return KeyFileStatus::NotEnoughMemory;
        case ENAMETOOLONG:
            return KeyFileStatus::FilenameTooLong;
        default:
            return KeyFileStatus::GeneralFailure;
    }
}

void TraceOpenFailure(KeyFileStatus status, const std::string& path, KeyKind kind) {
    switch (status) {
        case KeyFileStatus::FileNotFound:
            Trace(": %s key not found.\n", kind == KeyKind::Private ? "Private" : "Public");
            break;
        case KeyFileStatus::PathNotFound:
            Trace(": Directory does not exist.\n");
            break;
        case KeyFileStatus::NotReady:
            Trace(": No media in this drive, or device not ready.\n");
            break;
        case KeyFileStatus::MediaNotAccessible:
            Trace(": Media not accessible.\n");
            break;
        default:
            Trace("\n  CreateFile( \"%s\" ) failed, gle = %lu\n", path.c_str(),
                  static_cast<unsigned long>(status));
    }
}

// Opens the key file for reading; on failure fills result from the call that failed. The
// directory is opened on its own first, so that a missing directory and a missing file are told
// apart by the failing call itself. Only a regular file is a key file: a FIFO would block the
// start-up and a device would never end, so both are refused like a directory.
int OpenKeyFile(const std::string& directory, const std::string& name, KeyFileResult& result) {
    const platform::FileDescriptor folder(
        directory.empty() ? -1 : open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory.empty() && folder.get() < 0) {
        const int error = errno;
        result.status = error == ENOENT ? KeyFileStatus::PathNotFound : StatusOfError(error);
        result.reason = platform::SystemErrorText(error);
        return -1;
    }
    const int fd = openat(directory.empty() ? AT_FDCWD : folder.get(), name.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = StatusOfError(errno);
        result.reason = platform::SystemErrorText(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.status = StatusOfError(errno);
        result.reason = platform::SystemErrorText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.status = KeyFileStatus::AccessDenied;
        result.reason = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
    } else {
        return fd;
    }
    close(fd);
    return -1;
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

KeyFileResult LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                                  const std::string& directory, KeyKind kind) {
    length = 0;
    KeyFileResult result;
    const std::string name = kind == KeyKind::Private ? "vm-private.key" : "vm-public.key";
    result.path = directory + name;
    const int fd = OpenKeyFile(directory, name, result);
    if (fd < 0) {
        TraceOpenFailure(result.status, result.path, kind);
        return result;
    }
    const ssize_t count = ReadUpTo(fd, buffer, bufferSize);
    const int readError = count < 0 ? errno : 0;
    close(fd);
    const uint32_t read = count < 0 ? 0 : static_cast<uint32_t>(count);
    // A file that fills the buffer may go on beyond it: never take a key that may be cut short.
    if (count >= 0 && read < bufferSize) {
        length = read;
        Trace("%s  Loaded key \"%s\" (%lu bytes)\n", kind == KeyKind::Private ? "\n" : "",
              result.path.c_str(), static_cast<unsigned long>(read));
        return result;
    }
    std::memset(buffer, 0, read);  // what was read of a refused file is not a key
    if (readError != 0) {
        result.status = StatusOfError(readError);
        result.reason = platform::SystemErrorText(readError);
    } else {
        result.status = KeyFileStatus::TooLarge;
        result.reason =
            "too large for a key file (" + std::to_string(bufferSize) + " bytes or more)";
    }
    Trace("\n  LoadKeyFromLocation(): ReadFile( \"%s\" ) failed; gle = %lu, n = %lu/%lu\n",
          result.path.c_str(),
          static_cast<unsigned long>(readError != 0 ? static_cast<uint32_t>(result.status) : 0),
          static_cast<unsigned long>(read), static_cast<unsigned long>(bufferSize));
    return result;
}
