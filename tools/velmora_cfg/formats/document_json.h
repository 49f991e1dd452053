#pragma once
// The reports of show --json and verify --json: one JSON object each, in the style of lint's
// and diff's, for scripts and configuration management.
#include <string>

#include "tools/velmora_cfg/document_session.h"

class CConfigManager;

namespace velmora_cfg {

// {"file", "key", "fingerprint", "header": {KEY: VALUE, ...}, "applications": [{"application",
// "name", "type", "value", "path", "ownership_check", "recursive", "hash", "source",
// "command_lines"}]}: every application the console's page shows, each text as stored (null
// when the document lacks it), a path rule's path decoded as the rule editor shows it. Texts are
// Unicode, read from the documents' code page; a byte it does not define is \udc80 to \udcff.
std::string DocumentJson(const std::string& path, CConfigManager& document,
                         const VerifyingKey& key);

// {"file", "verified", "key", "fingerprint", "problem"}: key and fingerprint are null when the
// file did not verify, problem is null when it did. A file refused for the key that signed it
// names that key.
std::string VerifiedJson(const std::string& path, const VerifyingKey& key);
std::string RefusedJson(const std::string& path, const std::string& problem);
std::string RefusedJson(const std::string& path, const std::string& problem,
                        const VerifyingKey& signer);

}  // namespace velmora_cfg
