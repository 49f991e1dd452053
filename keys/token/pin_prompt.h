#pragma once
// How a token asks for its PIN when a signature first needs it. The console installs a dialog,
// velmora-cfg a PIN file or a prompt on the terminal, tests a script. Without a prompt every
// request is declined. The PIN is never stored: it lives in a PinBuffer that the token wipes as
// soon as the login is over.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A fixed buffer for one PIN, wiped on Wipe() and when it goes; it never reallocates, so no copy
// of the PIN is left behind in freed memory.
class PinBuffer {
public:
    static constexpr size_t kCapacity = 256;
    PinBuffer() = default;
    PinBuffer(const PinBuffer&) = delete;
    PinBuffer& operator=(const PinBuffer&) = delete;
    ~PinBuffer() { Wipe(); }

    // False, and nothing kept, when pin does not fit.
    bool Assign(std::string_view pin);
    void Wipe();
    const char* data() const { return bytes_.data(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    std::array<char, kCapacity> bytes_{};
    size_t size_ = 0;
};

struct PinRequest {
    std::string tokenLabel;
    // Why the PIN is asked again ("wrong PIN: ..."), or "" for the first request.
    std::string previousFailure;
};

class PinPrompt {
public:
    virtual ~PinPrompt() = default;
    // Fills pin; false when the administrator cancels.
    virtual bool AskPin(const PinRequest& request, PinBuffer& pin) = 0;
};

// Installs prompt (not owned; nullptr: none, every request declined); returns the previous one.
PinPrompt* SetPinPrompt(PinPrompt* prompt);
bool AskPin(const PinRequest& request, PinBuffer& pin);
