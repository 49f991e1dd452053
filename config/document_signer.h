#pragma once
// Which key a document carries the signature of, as workstations tell keys apart: the default
// pair's, or an administrator's named by its fingerprint.
#include <string>

class CConfigManager;

struct DocumentSigner {
    bool isDefault = false;   // the default pair's key, else the administrator's
    std::string fingerprint;  // as `velmora-cfg fingerprint` prints it
    bool operator==(const DocumentSigner&) const = default;
};

// The key that verified a loaded document: the default key when the file verified only with it
// or no administrator's public key was in use, else the administrator's key handed to it.
DocumentSigner SignerOf(const CConfigManager& document);
// The key a save signs with now, from the key state: the administrator's when a private key (or
// a token's key) pairs with the public key, else the default key.
DocumentSigner SigningKeyInUse();
// "the administrator's key (fingerprint HEX)" or "the default key (fingerprint HEX)".
std::string DescribeSigner(const DocumentSigner& signer);
