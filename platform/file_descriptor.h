#pragma once
// A POSIX file descriptor that is closed when it goes, for the backends that open files with
// open(2). (The Windows backends hold a platform::windows::Handle instead.)
#include <unistd.h>

#include <utility>

namespace platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~FileDescriptor() { Close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes now; false, with errno, when the system reports a failure (a write that did not
    // reach the disk can show only here).
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = close(std::exchange(fd_, -1)) == 0;
        return closed;
    }
    // Flushes the file to the disk and closes it; false, with errno, when either fails.
    bool SyncAndClose() {
        const bool synced = fd_ >= 0 && fsync(fd_) == 0;
        const int error = errno;
        const bool closed = Close();
        if (!synced) errno = error;
        return synced && closed;
    }

private:
    int fd_;
};

}  // namespace platform
