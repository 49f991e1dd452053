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

// What the token tells of the user PIN's tries before the next one.
enum class PinTries {
    Normal,
    CountLow,  // a wrong PIN was given since the last login; few tries are left
    FinalTry,  // one more wrong PIN locks the token
};

struct PinRequest {
    std::string tokenLabel;
    // 1 for the first request of a login; each wrong PIN adds one.
    int attempt = 1;
    PinTries tries = PinTries::Normal;
};

// The line shown over a PIN request: that the last PIN was wrong and what the token still
// allows; "" for a first request with tries to spare.
std::string PinRequestNote(const PinRequest& request);
// The question put before a PIN that locks the token when it is wrong.
std::string FinalTryQuestion(const std::string& tokenLabel);

class PinPrompt {
public:
    virtual ~PinPrompt() = default;
    // Fills pin; false when the administrator cancels.
    virtual bool AskPin(const PinRequest& request, PinBuffer& pin) = 0;
    // Asked (FinalTryQuestion) before a request on the final try; true to go on and ask.
    virtual bool ConfirmFinalTry(const PinRequest& request) = 0;
};

// Installs prompt (not owned; nullptr: none, every request declined); returns the previous one.
PinPrompt* SetPinPrompt(PinPrompt* prompt);
bool AskPin(const PinRequest& request, PinBuffer& pin);
bool ConfirmFinalTry(const PinRequest& request);
