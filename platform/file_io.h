#pragma once
// Whole-file reads and writes for documents and keys.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { Ok, CannotOpen, Empty, TooLarge, ShortRead };

// Reads the whole file into bytes when its size is 1 to maxSize; a larger file is refused
// without reading it.
ReadStatus ReadWholeFile(const std::string& path, size_t maxSize, std::string& bytes);

struct WriteResult {
    enum Status { Ok, AccessDenied, Failed } status = Ok;
    int error = 0;  // errno of the failing step
};

// Replaces the file at path with bytes, atomically: the bytes go to a temporary file in the
// same directory, are flushed to disk, and the temporary file is renamed over path. On any
// failure the previous file is untouched and the temporary file is gone. A symbolic link at
// path is followed; an existing file's permissions are kept, a new file gets 0666 less umask.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes all of bytes to fd, going on after interruptions; false when the system refuses.
bool WriteAll(int fd, std::string_view bytes);
// Flushes the directory holding path, so that a file created or renamed there stays.
void SyncDirectoryOf(const std::string& path);

}  // namespace platform
