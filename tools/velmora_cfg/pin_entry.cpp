#include "tools/velmora_cfg/pin_entry.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

bool ReadPinFromTerminal(const std::string& prompt, PinBuffer& pin) {
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        Complain("velmora-cfg", "no terminal to ask the PIN on: give --pin-file FILE");
        return false;
    }
    termios saved{};
    const bool echoOff = tcgetattr(tty, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!write(tty, prompt.data(), prompt.size());
    std::array<char, PinBuffer::kCapacity + 1> line{};
    size_t length = 0;
    char c = 0;
    ssize_t got = 0;
    while ((got = read(tty, &c, 1)) == 1 || (got < 0 && errno == EINTR)) {
        if (got < 0) continue;
        if (c == '\n' || c == '\r') break;
        if (length < line.size()) line[length] = c;
        ++length;
    }
    if (echoOff) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    const bool taken = length > 0 && length <= PinBuffer::kCapacity &&
                       pin.Assign(std::string_view(line.data(), length));
    std::fill(line.begin(), line.end(), '\0');
    if (!taken) Complain("velmora-cfg", length == 0 ? "no PIN was entered" : "the PIN is too long");
    return taken;
}

}  // namespace velmora_cfg
