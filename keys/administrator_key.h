#pragma once
// Finding the administrator's public key, which key discovery pairs the private keys with.
#include <string>

#include "keys/key_discovery.h"
#include "platform/program_dir.h"

// The administrator's public key: "vm-public.key" beside the program, else in
// the system's folder for it, /etc/velmora/ (an empty file or one of 1024 bytes or more is no key).
// Fills record.publicKey and PublicKeyPresent; false when there is none. A key file that is
// there but cannot be read is passed over and listed in record.unreadablePublicKeys.
bool LoadAdministratorPublicKey(
    KeyRecord& record, const std::string& programDirectory = "",
    const std::string& systemDirectory = platform::SystemKeyDirectory());
