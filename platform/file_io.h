#pragma once
// Whole-file reads and writes for documents and keys.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The system's text for an error number of its file calls: errno here, a Windows error code
// there ("No such file or directory", "Access is denied").
std::string SystemErrorText(int error);

enum class ReadStatus { Ok, CannotOpen, Empty, TooLarge, ShortRead };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    // CannotOpen and ShortRead: why, from the call that failed: the system's text for its error,
    // or "it is a directory" / "it is not a regular file" when what opened has no end to read to.
    std::string reason;
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a regular file whole into bytes when its size is 1 to maxSize; a larger file is refused
// without reading it, and a directory, FIFO or device is refused without waiting on it.
ReadResult ReadRegularFile(const std::string& path, size_t maxSize, std::string& bytes);

struct WriteResult {
    enum Status { Ok, AccessDenied, Failed } status = Ok;
    int error = 0;       // the failing step's errno, or Windows error code
    std::string reason;  // the system's text for error
    bool ok() const { return status == Ok; }
};

// Replaces the file at path with bytes so that it is always either the old file or the new
// one, whole: the bytes go to a temporary file of a short name of its own in the same
// directory (unnamed until complete where the system allows), are flushed to disk, and the
// temporary file is renamed over path; what a killed save left there is removed first. The
// file stays what it was: a symbolic link is followed (a dangling one creates its target), the
// owner, group and mode are kept, and where a rename could not keep them (other hard links, an
// owner the user cannot give, a directory the user cannot write to) the file is written in
// place from the complete text instead, and a failed write there puts the old bytes back (a
// process killed during it can still leave a mix). A new file gets 0666 less umask.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes all of bytes to fd, going on after interruptions; false when the system refuses.
bool WriteAll(int fd, std::string_view bytes);
// Flushes the directory holding path, so that a file created or renamed there stays.
void SyncDirectoryOf(const std::string& path);

}  // namespace platform
