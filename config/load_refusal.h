#pragma once
// Why a configuration file did not open, in words: the same words in the console's message box
// and on velmora-cfg's standard error.
#include <string>
#include <string_view>

struct LoadResult;

// What is wrong with the file, worded to follow "FILE: " ("is empty", "has no signature line",
// "signature does not verify: the file was changed after it was signed with ..."). The
// administrator's public key in use (raw DER, empty for none) names the key in a signature's
// problem; publicKeyUnreadable says that a public key file was there but could not be read.
std::string LoadRefusalReason(const LoadResult& outcome, std::string_view administratorPublicKey,
                              bool publicKeyUnreadable = false);
