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
