#pragma once
// The temporary file a save writes beside its target before it takes the target's place in one
// rename (WriteFileAtomically, and the key files of velmora-cfg), under the name
// save_temporary_name.h gives. POSIX only.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/save_temporary_name.h"

namespace platform {

// The new text of a file while it is written: unnamed (O_TMPFILE) where the system allows, so
// that a write killed half-way leaves nothing behind, else under a temporary name. It is
// removed when it goes, unless Replace put it in its target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Discard(); }

    // Creates the file beside the target with mode (less the umask); 0 or the errno.
    int Create(mode_t mode = 0666);
    int fd() const { return fd_.get(); }

    // Gives the file the owner, group, mode and extended attributes of the file at path, which
    // it replaces; false when the system refuses, as it does an owner that is not the user.
    bool TakeOwnerAndMode(const std::string& path, const struct stat& original);
    // Writes all of bytes and flushes them to the disk; 0 or the errno of the failure.
    int Write(std::string_view bytes);
    // Puts the complete file in the place of target in one step; 0 or the errno.
    int Replace(const std::string& target);
    void Discard();

private:
    int Lock();
    std::string RandomName() const;

    std::string directory_;
    std::string target_;
    std::string name_;  // empty while the file has no name
    FileDescriptor fd_;
};

}  // namespace platform
