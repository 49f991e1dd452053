#include "keys/token/pin_prompt.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <utility>

namespace {
PinPrompt* installedPrompt = nullptr;
}  // namespace

bool PinBuffer::Assign(std::string_view pin) {
    Wipe();
    if (pin.size() > bytes_.size()) return false;
    std::copy(pin.begin(), pin.end(), bytes_.begin());
    size_ = pin.size();
    return true;
}

void PinBuffer::Wipe() {
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes_.data()), bytes_.size());
    size_ = 0;
}

PinPrompt* SetPinPrompt(PinPrompt* prompt) { return std::exchange(installedPrompt, prompt); }

bool AskPin(const PinRequest& request, PinBuffer& pin) {
    pin.Wipe();
    if (installedPrompt == nullptr) return false;
    if (installedPrompt->AskPin(request, pin)) return true;
    pin.Wipe();
    return false;
}
