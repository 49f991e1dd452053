#pragma once
// Loading, verifying and saving a configuration file the way the console does, with one line
// on standard error naming the file and what failed.
#include <string>

#include "config/document_signer.h"
#include "tools/velmora_cfg/keys_in_use.h"

class CConfigManager;
struct SaveResult;

namespace velmora_cfg {

// Loads and verifies path into a fresh document exactly as the console opens a file
// (OpenDocument::ReadInto), with the administrator's public key of keys. On refusal says
// "path: <reason><consequence>" and returns false.
bool LoadAndVerify(CConfigManager& document, const std::string& path, const KeysInUse& keys,
                   const std::string& consequence = "");
// LoadAndVerify, and a warning when the file verified only with the default key while the
// administrator's key is in use.
bool LoadVerified(CConfigManager& document, const std::string& path, const KeysInUse& keys,
                  const std::string& consequence = "");

// The key that verified a loaded document, for a report a script reads.
using VerifyingKey = DocumentSigner;
VerifyingKey KeyThatVerified(const CConfigManager& document);

// Which key verified the loaded document: "the administrator's key (fingerprint ...)" or
// "the default key (fingerprint ...)".
std::string VerifiedBy(const CConfigManager& document);

// Why the last LoadVerified of document refused it, as its message says.
std::string RefusalReason(const CConfigManager& document, const KeysInUse& keys);

// A document that carries the administrator's signature must not be signed again with the
// default key: workstations would refuse the file. False after saying so.
bool MaySignAgain(const CConfigManager& document, const std::string& path, const KeysInUse& keys);

// A save that went on although the history did not keep the version it replaced says so.
void WarnOfHistory(const SaveResult& saved);

// Signs and writes the document with the core's atomic save, then says which key signed.
bool SaveSigned(CConfigManager& document, const std::string& path, const KeysInUse& keys);

}  // namespace velmora_cfg
