#pragma once
// The options that put the private key on a hardware token: --pkcs11-module PATH, --token LABEL,
// --pin-file FILE. The PIN comes from the file, else from the terminal without echo; never from
// the command line, where every user of the machine could read it.
#include <string>

#include "keys/token/token_key.h"
#include "tools/velmora_cfg/arguments.h"

namespace velmora_cfg {

extern const char kPkcs11ModuleOption[];
extern const char kTokenOption[];
extern const char kPinFileOption[];

// Whether the command line asks for a token's key.
bool NamesToken(const Arguments& arguments);

// The modules and label of the command line: --pkcs11-module, else the console's module list
// (/etc/velmora/pkcs11.conf), else every module registered with p11-kit. False after a message
// when the module list cannot be read.
bool TokenQueryOf(const Arguments& arguments, TokenQuery& query);

// Installs the PIN source of the command line for the rest of the process.
void UsePinSourceOf(const Arguments& arguments);

}  // namespace velmora_cfg
