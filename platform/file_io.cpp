#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/large_block.h"

namespace platform {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string SystemErrorText(int error) { return std::strerror(error); }

ReadResult ReadRegularFile(const std::string& path, size_t maxSize, std::string& bytes) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come; a regular
    // file reads the same with or without it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {ReadStatus::CannotOpen, SystemErrorText(errno)};
    struct stat info {};
    ReadResult result;
    if (fstat(fd, &info) != 0) {
        result = {ReadStatus::CannotOpen, SystemErrorText(errno)};
    } else if (!S_ISREG(info.st_mode)) {  // a FIFO or a device never ends
        result = {ReadStatus::CannotOpen,
                  S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file"};
    } else if (info.st_size == 0) {
        result.status = ReadStatus::Empty;
    } else if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        result.status = ReadStatus::TooLarge;
    } else {
        bytes.reserve(static_cast<size_t>(info.st_size));
        AdviseHugePages(bytes.data(), bytes.capacity());
        bytes.assign(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) result.reason = SystemErrorText(errno);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        if (done != bytes.size()) {
            bytes.clear();
            result.status = ReadStatus::ShortRead;
            // The file ended early: it was cut short while it was read.
            if (result.reason.empty()) result.reason = "it became shorter while it was read";
        }
    }
    close(fd);
    return result;
}

}  // namespace platform
