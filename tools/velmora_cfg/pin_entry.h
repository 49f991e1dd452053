#pragma once
// Reading a PIN from the controlling terminal with the echo off, and a yes-or-no question there.
#include <string>

#include "keys/token/pin_prompt.h"

namespace velmora_cfg {

// Shows prompt on the terminal and reads one line into pin. False after a message when there is
// no terminal (give --pin-file then) or nothing was entered.
bool ReadPinFromTerminal(const std::string& prompt, PinBuffer& pin);

// Asks question on the terminal, answered "y" or "yes"; anything else, or no terminal, is No.
bool AskYesOnTerminal(const std::string& question);

}  // namespace velmora_cfg
