/*
 * Reads a PIN and a yes-or-no answer from /dev/tty rather than standard input, so redirected input
 * or piped output does not affect them. ReadTerminalLine returns the full length of the line even
 * when it keeps fewer bytes, and both callers compare that length with their buffer to spot an
 * overlong line.
 */
#include "tools/velmora_cfg/pin_entry.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

namespace {
// Real line lengths are never negative, so -1 cannot be confused with a length.
constexpr ssize_t kNoTerminal = -1;

// Shows prompt on the terminal (echo off when secret) and reads one line into line; the length
// of the whole line, of which only capacity bytes are kept, or kNoTerminal.
ssize_t ReadTerminalLine(const std::string& prompt, bool secret, char* line, size_t capacity) {
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return kNoTerminal;
    termios saved{};
    // Echo is switched off only if the current settings could be read, because those same settings
    // are restored afterwards.
    const bool echoOff = secret && tcgetattr(tty, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the final newline, so the next output starts on a new line.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also discards input typed before the prompt appeared.
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!write(tty, prompt.data(), prompt.size());
    ssize_t length = 0;
    char c = 0;
    ssize_t got = 0;
    // Interrupted reads are retried. End of file or another error ends the line, and the bytes
    // read so far count.
    while ((got = read(tty, &c, 1)) == 1 || (got < 0 && errno == EINTR)) {
        if (got < 0) continue;
        if (c == '\n' || c == '\r') break;
        // Bytes beyond capacity are counted but not stored: with capacity 8, typing "yes please"
        // returns 10 with 8 bytes kept.
        if (static_cast<size_t>(length) < capacity) line[length] = c;
        ++length;
    }
    if (echoOff) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return length;
}
}  // namespace

bool ReadPinFromTerminal(const std::string& prompt, PinBuffer& pin) {
    std::array<char, PinBuffer::kCapacity> line{};
    const ssize_t length = ReadTerminalLine(prompt, true, line.data(), line.size());
    if (length == kNoTerminal) {
        Complain("velmora-cfg", "no terminal to ask the PIN on: give --pin-file FILE");
        return false;
    }
    // A length above the buffer's size means bytes were dropped, so the PIN is refused rather than
    // cut short. Assign may also refuse it.
    const bool taken = length > 0 && static_cast<size_t>(length) <= line.size() &&
                       pin.Assign(std::string_view(line.data(), length));
    // The PIN's copy is wiped whether or not it was taken.
    std::fill(line.begin(), line.end(), '\0');
    // Every refusal except an empty line is reported as too long.
    if (!taken) Complain("velmora-cfg", length == 0 ? "no PIN was entered" : "the PIN is too long");
    return taken;
}

bool AskYesOnTerminal(const std::string& question) {
    std::array<char, 8> line{};
    const ssize_t length = ReadTerminalLine(question, false, line.data(), line.size());
    // No terminal, an empty line, or an answer longer than 8 bytes is taken as No.
    if (length <= 0 || static_cast<size_t>(length) > line.size()) return false;
    std::string answer(line.data(), length);
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "y" || answer == "yes";
}

}  // namespace velmora_cfg
