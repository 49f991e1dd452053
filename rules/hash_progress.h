#pragma once
// Hashing a large file while the user watches: the same digest and the same effect on the rule
// record as CRule::ComputeHash, with progress reports between chunks and a way to stop.
#include <cstdint>
#include <functional>
#include <string>

class CRule;

// Told the bytes hashed so far and the file's size; returns false to stop the hash.
using HashProgress = std::function<bool(uint64_t bytesDone, uint64_t bytesTotal)>;

// Like rule.ComputeHash(fullPath): on success the hash is valid and the record's path is
// fullPath; on failure, or when progress stops it, the hash is invalid and the hash bytes and
// the path keep their values.
bool ComputeHashWithProgress(CRule& rule, const std::wstring& fullPath,
                             const HashProgress& progress);
