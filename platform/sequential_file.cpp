#include "platform/sequential_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"
#include "platform/locale_text.h"

namespace platform {

SequentialFile::SequentialFile(const std::wstring& path) : handle_(-1) {
    const std::string name = WideToLocale(path);
    // A zero character would cut the name short and open some other file.
    if (name.find('\0') != std::string::npos) {
        problem_ = SystemErrorText(EINVAL);
        return;
    }
    // Only a regular file has an end: a FIFO would block the open (hence O_NONBLOCK) and a
    // device such as /dev/zero would be read for ever.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem_ = SystemErrorText(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        problem_ = SystemErrorText(errno);
    else if (!S_ISREG(info.st_mode))
        problem_ = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
    if (!problem_.empty()) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SequentialFile::~SequentialFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool SequentialFile::IsOpen() const { return handle_ >= 0; }

uint64_t SequentialFile::Size() const {
    struct stat info {};
    return IsOpen() && ::fstat(static_cast<int>(handle_), &info) == 0 && info.st_size > 0
               ? static_cast<uint64_t>(info.st_size)
               : 0;
}

int64_t SequentialFile::Read(void* buffer, size_t size) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem_ = SystemErrorText(errno);
        return got;
    }
}

}  // namespace platform
