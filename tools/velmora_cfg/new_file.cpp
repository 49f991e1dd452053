/*
 * Claims a file's name by creating it empty before the document is saved there, and removes that
 * empty file when the save fails.
 */
#include "tools/velmora_cfg/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

bool ReserveNewFile(const std::string& path) {
    // O_EXCL makes the create fail when anything, a symbolic link included, already has the name,
    // so the EEXIST branch below covers both. 0666 is narrowed by the umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    if (errno == EEXIST)
        Complain(path, "exists already; give --force to replace it. The file was not changed.");
    else
        Complain(path, std::string("cannot be created: ") + std::strerror(errno));
    return false;
}

// The result is not checked: the caller is already on its failure path.
void ReleaseNewFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace velmora_cfg
