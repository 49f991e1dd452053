/*
 * Turns the token options into a TokenQuery and installs the source that PINs are asked from. The
 * PIN source is a single static CommandLinePin, which UsePinSourceOf rebuilds and registers
 * through SetPinPrompt. With --pin-file it answers only the first request and always declines the
 * final try. Without that option each request goes to the terminal, and so does the question about
 * the final try.
 */
#include "tools/velmora_cfg/token_options.h"

#include <cryptopp/misc.h>

#include <cstdio>
#include <optional>

#include "keys/token/pin_prompt.h"
#include "platform/file_io.h"
#include "platform/program_dir.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/pin_entry.h"

namespace velmora_cfg {

const char kPkcs11ModuleOption[] = "--pkcs11-module";
const char kTokenOption[] = "--token";
const char kPinFileOption[] = "--pin-file";

namespace {
// A PIN file holds one PIN and perhaps a line end.
constexpr size_t kMaxPinFileSize = PinBuffer::kCapacity + 2;

void Wipe(std::string& secret) {
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(secret.data()), secret.size());
    secret.clear();
}

bool ReadPinFile(const std::string& path, PinBuffer& pin) {
    std::string text;
    const platform::ReadResult read = platform::ReadRegularFile(path, kMaxPinFileSize, text);
    if (!read.ok()) {
        Complain(path, read.status == platform::ReadStatus::Empty ? "the PIN file is empty"
                       : read.status == platform::ReadStatus::TooLarge
                           ? "too large for a PIN file"
                           : "the PIN file cannot be read: " + read.reason);
        return false;
    }
    size_t length = text.size();
    // Drops one line end, "\n" or "\r\n": "1234\r\n" gives "1234", and a bare "\r" at the end is
    // removed too.
    if (length > 0 && text[length - 1] == '\n') --length;
    if (length > 0 && text[length - 1] == '\r') --length;
    // Assign refuses a PIN that does not fit the buffer, and that is reported as too long.
    const bool taken = pin.Assign(std::string_view(text).substr(0, length));
    Wipe(text);
    if (!taken) Complain(path, "too large for a PIN file");
    return taken;
}

// A PIN file does not change between tries, so it gets one try per run and never the final
// one: after a wrong PIN the command stops and says what the token allows, rather than spend the
// token's tries. On the terminal the administrator is asked again, as in the console.
class CommandLinePin final : public PinPrompt {
public:
    explicit CommandLinePin(std::optional<std::string> pinFile) : pinFile_(std::move(pinFile)) {}
    bool AskPin(const PinRequest& request, PinBuffer& pin) override {
        // A second request means the PIN from the file was wrong; it is not sent again.
        if (pinFile_) return request.attempt == 1 && ReadPinFile(*pinFile_, pin);
        std::string prompt = PinRequestNote(request);
        // A note about the request, if there is one, goes on a line above the prompt.
        if (!prompt.empty()) prompt += "\n";
        return ReadPinFromTerminal(prompt + "PIN for the token \"" + request.tokenLabel + "\": ",
                                   pin);
    }
    bool ConfirmFinalTry(const PinRequest& request) override {
        if (!pinFile_) return AskYesOnTerminal(FinalTryQuestion(request.tokenLabel) + " [y/N] ");
        // With a PIN file the final try is always declined, and it is explained once, only when
        // the file was never tried.
        if (request.attempt == 1)
            Complain(*pinFile_,
                     "not tried: one more wrong PIN locks the token; enter the PIN on the "
                     "terminal (without --pin-file) to confirm the final try");
        return false;
    }

private:
    std::optional<std::string> pinFile_;
};
}  // namespace

bool NamesToken(const Arguments& arguments) {
    return arguments.Has(kPkcs11ModuleOption) || arguments.Has(kTokenOption);
}

bool TokenQueryOf(const Arguments& arguments, TokenQuery& query) {
    query.label = arguments.Value(kTokenOption).value_or("");
    if (const std::optional<std::string> module = arguments.Value(kPkcs11ModuleOption)) {
        // A named module is the only one searched, and pkcs11.conf is not read.
        query.modules = {*module};
        return true;
    }
    // A list that cannot be read stops the command. A list that reads as empty falls back to the
    // registered modules.
    const std::string list = platform::SystemKeyDirectory() + "pkcs11.conf";
    std::string problem;
    query.modules = ReadTokenModuleList(list, problem);
    if (!problem.empty()) {
        Complain(list, problem);
        return false;
    }
    if (query.modules.empty()) query.modules = {kRegisteredModules};
    return true;
}

void UsePinSourceOf(const Arguments& arguments) {
    // Static, so the object outlives this call while the key code holds its address. Each call
    // rebuilds it in the same place from this command line.
    static std::optional<CommandLinePin> prompt;
    prompt.emplace(arguments.Value(kPinFileOption));
    SetPinPrompt(&*prompt);
}

}  // namespace velmora_cfg
