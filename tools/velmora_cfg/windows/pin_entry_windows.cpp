// The Windows build signs with key files only (no PKCS #11 there), so no PIN is ever asked.
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/pin_entry.h"

namespace velmora_cfg {

bool ReadPinFromTerminal(const std::string&, PinBuffer&) {
    Complain("velmora-cfg", "hardware tokens are not supported in this build");
    return false;
}

bool AskYesOnTerminal(const std::string&) { return false; }

}  // namespace velmora_cfg
