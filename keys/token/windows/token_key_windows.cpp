// No PKCS #11 here: the Windows build has no p11-kit to load modules with, so keys come from
// files only.
#include "keys/token/token_key.h"

bool TokensSupported() { return false; }

TokenSearch FindTokenKey(const TokenQuery&) {
    TokenSearch search;
    search.problems.push_back("hardware tokens are not supported in this build");
    return search;
}

TokenKeyGeneration GenerateTokenKeyPair(const TokenQuery&) {
    return {"", "hardware tokens are not supported in this build"};
}
