#include "platform/sequential_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"

namespace platform {

SequentialFile::SequentialFile(const std::wstring& path) : handle_(-1) {
    const std::string name = WideToAnsi(path);
    // A zero character would cut the name short and open some other file.
    if (name.find('\0') != std::string::npos) return;
    // Only a regular file has an end: a FIFO would block the open (hence O_NONBLOCK) and a
    // device such as /dev/zero would be read for ever.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
        return got;
    }
}

}  // namespace platform
