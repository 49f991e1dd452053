#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <optional>

#include "platform/file_descriptor.h"
#include "platform/file_stamp.h"

namespace platform {

struct EditLock::Hold {
    FileDescriptor file;
};

EditLock::EditLock() = default;
EditLock::EditLock(EditLock&& other) noexcept = default;
EditLock& EditLock::operator=(EditLock&& other) noexcept = default;
// Closing the descriptor releases the lock.
EditLock::~EditLock() = default;

EditLock EditLock::Take(const std::string& path) {
    // Each new try follows a save that replaced the file; a path that keeps naming new files
    // without their writers locking ends the waiting after this many, holding the last.
    constexpr int kMostTries = 64;
    EditLock lock;
    for (int tries = 0; tries < kMostTries; ++tries) {
        // Not blocking: a FIFO must not hold the edit before its read refuses it.
        FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!file.valid()) return {};
        const std::optional<FileStamp> locked = ReadOpenFileStamp(file.get());
        if (!locked) return {};
        int result;
        do result = flock(file.get(), LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) return {};
        lock.hold_ = std::make_unique<Hold>(Hold{std::move(file)});
        const std::optional<FileStamp> named = ReadFileStamp(path);
        if (named && named->SameFile(*locked)) return lock;
    }
    return lock;
}

}  // namespace platform
