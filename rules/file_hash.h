#pragma once
// The SHA-1 digest of an executable for a hash rule, read in one streaming pass so that a file
// of any size takes the same small, fixed amount of memory.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

using Sha1Digest = std::array<uint8_t, 20>;

// Told the bytes hashed so far and the file's size; returns false to stop hashing.
using HashProgress = std::function<bool(uint64_t bytesDone, uint64_t bytesTotal)>;

// Hashes the whole file into digest. False, with digest as it was, when the file cannot be
// opened or read (a directory or another file that is not a regular one included) or progress
// stops it; problem then holds the system's reason for a file that could not be read (empty when
// progress stopped it). progress, when given, hears of every chunk read.
bool HashFile(const std::wstring& fullPath, Sha1Digest& digest, std::string& problem,
              const HashProgress& progress = {});

// The SHA-1 digest of bytes held in memory (a file's text as it was read or written).
Sha1Digest DigestOfBytes(std::string_view bytes);
