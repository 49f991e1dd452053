#pragma once
// The key status line under which the console shows its page, from the key state.
#include <string>

#include "keys/key_discovery.h"

// The key status line: " [ using private key found on <location> ]",
// " [ using private key on token "LABEL" ]", or the warning.
std::wstring KeyStatusText(bool privateKeyFound);
// The same after key discovery filled record: when no key was taken but a private key file was
// there, the warning says it is damaged, or could not be read, rather than not found.
std::wstring KeyStatusText(const KeyRecord& record);
// What follows the key status line, so that the administrator can compare the key that signs
// with the one the workstations hold: " [ fingerprint <hex> ]" of the private key in the key
// state, or of the default pair when the state holds none (the key that signs a save).
std::wstring SigningKeyFingerprintText();
// The fingerprint alone: 64 hexadecimal digits, "?" for a key that does not read.
std::string SigningKeyFingerprint();