#pragma once
// Private keys that never leave a hardware token (a smart card, a USB token, an HSM), reached
// through the token's PKCS #11 module. Built on Linux (p11-kit loads the modules); elsewhere
// TokensSupported() is false and every search finds nothing.
#include <memory>
#include <string>
#include <vector>

#include "keys/private_key_source.h"

// The word that, in place of a module path, means every module registered with p11-kit.
extern const char kRegisteredModules[];

struct TokenQuery {
    // Module paths, or kRegisteredModules; searched in this order.
    std::vector<std::string> modules;
    std::string label;  // only the token of this label; "" any token
    // The DER RSAPublicKey the key must pair with; "" takes the first RSA 2048-bit key.
    std::string publicKey;
};

struct TokenSearch {
    std::shared_ptr<PrivateKeySource> key;  // null when none was found
    // Why nothing was found, or what went wrong on the way (a module that does not load),
    // one entry per module or token, each worded to stand after "velmora-cfg: ".
    std::vector<std::string> problems;
};

bool TokensSupported();

// Looks for the key without logging in: in the public key objects, and in the private key
// objects a token shows before login. The PIN is asked (through pin_prompt.h) only when the key
// first signs, and that first signature is the key pair check: a test message signed on the
// token and verified with the public key.
TokenSearch FindTokenKey(const TokenQuery& query);

struct TokenKeyGeneration {
    std::string publicKey;  // the new key's DER RSAPublicKey; "" when it failed
    std::string problem;
};

// Generates an RSA 2048-bit pair with exponent 65537 on the token query.label of the first
// module that has it; the private key is sensitive and can never be extracted. Asks for the
// PIN. The new pair has passed the key pair check when this returns a public key.
TokenKeyGeneration GenerateTokenKeyPair(const TokenQuery& query);

// The module list of a PKCS #11 configuration file: one module per line, an absolute path or
// the word "p11-kit"; blank lines and lines starting with '#' are skipped, and blanks around a
// line are ignored. A missing file is an empty list; problem is set when the file is there but
// cannot be read.
std::vector<std::string> ReadTokenModuleList(const std::string& path, std::string& problem);
