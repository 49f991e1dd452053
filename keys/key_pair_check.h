#pragma once
// The key pair check: a test message signed with the private key and verified with the public
// key, as key discovery runs it on every key it finds.
#include <cstddef>
#include <cstdint>
#include <string_view>

// True when the key state's private key and public key form one 2048-bit pair.
bool CheckKeyPair();

// The key pair check on these raw DER keys, as key discovery runs it on a file it found; leaves
// the key state empty (ForgetKeys).
bool KeysPair(std::string_view privateKey, std::string_view publicKey);

// Signs message with the private key of the key state. Used by the key pair check only; a
// library failure is reported by exception here (the check catches it).
bool SignWithLoadedKey(uint8_t* signature, size_t& length, const uint8_t* message,
                       size_t messageLength);
