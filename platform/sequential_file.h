#pragma once
// A file read once from its start to its end, such as the executable behind a hash rule.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SequentialFile {
public:
    // Opens path for reading; see IsOpen. Only a regular file opens: a directory, a FIFO or a
    // device is refused, as it has no end to read to.
    explicit SequentialFile(const std::wstring& path);
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;
    ~SequentialFile();

    bool IsOpen() const;
    // Why the file could not be opened or read, from the call that failed: the system's text
    // for its error, or "it is a directory" / "it is not a regular file". "" while all is well.
    const std::string& Problem() const { return problem_; }
    // The file's size when it was opened; 0 when unknown.
    uint64_t Size() const;
    // Reads up to size bytes: the count read, 0 at the end of the file, -1 on a failure.
    int64_t Read(void* buffer, size_t size);

private:
    intptr_t handle_;  // a file descriptor, or a system handle
    std::string problem_;
};

}  // namespace platform
