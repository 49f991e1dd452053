/*
 * Holds one process-wide prompt that the free AskPin and ConfirmFinalTry forward to, and builds
 * the texts shown around a PIN request. PinBuffer keeps the PIN in fixed storage; AskPin wipes it
 * before the prompt fills it and again when the prompt declines, so a cancelled request leaves no
 * partial PIN behind.
 */
#include "keys/token/pin_prompt.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <utility>

namespace {
// Not owned; changed only through SetPinPrompt, and nullptr makes AskPin and ConfirmFinalTry
// answer false.
PinPrompt* installedPrompt = nullptr;
}  // namespace

bool PinBuffer::Assign(std::string_view pin) {
    // Wiping first means a PIN too long for the buffer leaves it empty rather than still holding
    // the previous PIN.
    Wipe();
    if (pin.size() > bytes_.size()) return false;
    std::copy(pin.begin(), pin.end(), bytes_.begin());
    size_ = pin.size();
    return true;
}

void PinBuffer::Wipe() {
    // The whole kCapacity bytes are wiped, not only the first size_, so a longer earlier PIN
    // leaves no tail behind a shorter one.
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes_.data()), bytes_.size());
    size_ = 0;
}

std::string PinRequestNote(const PinRequest& request) {
    // For example attempt 2 with FinalTry gives "Wrong PIN. One more wrong PIN locks the token.",
    // while attempt 1 with Normal gives "".
    std::string note = request.attempt > 1 ? "Wrong PIN." : "";
    const char* tries = request.tries == PinTries::FinalTry ? "One more wrong PIN locks the token."
                        : request.tries == PinTries::CountLow
                            ? "The token allows only a few more tries before it locks."
                            : "";
    if (*tries != '\0') note += (note.empty() ? "" : " ") + std::string(tries);
    return note;
}

std::string FinalTryQuestion(const std::string& tokenLabel) {
    return "One more wrong PIN locks the token \"" + tokenLabel +
           "\"; then only its security officer's PIN (SO PIN) unlocks it. Enter the PIN anyway?";
}

PinPrompt* SetPinPrompt(PinPrompt* prompt) { return std::exchange(installedPrompt, prompt); }

bool AskPin(const PinRequest& request, PinBuffer& pin) {
    pin.Wipe();
    if (installedPrompt == nullptr) return false;
    if (installedPrompt->AskPin(request, pin)) return true;
    // The prompt may have filled part of the buffer before it declined, so it is wiped again here.
    pin.Wipe();
    return false;
}

bool ConfirmFinalTry(const PinRequest& request) {
    return installedPrompt != nullptr && installedPrompt->ConfirmFinalTry(request);
}
