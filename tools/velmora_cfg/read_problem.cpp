/*
 * Gives the reason a file cannot be read when it is checked after a read has failed. It stats the
 * path to rule out a missing file, a directory or another non-regular file, then tries to open it.
 * If the open succeeds, only the bare "cannot be read" is left to report.
 */
#include "tools/velmora_cfg/read_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora_cfg {

std::string WhyUnreadable(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "cannot be read: it is a directory";
    if (!S_ISREG(info.st_mode)) return "cannot be read: it is not a regular file";
    // O_NONBLOCK means the open does not wait.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    close(fd);
    return "cannot be read";
}

}  // namespace velmora_cfg
