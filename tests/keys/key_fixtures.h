#pragma once
// Key material committed under tests/data/keys: a 2048-bit pair (the administrator's), 1024,
// 3072 and 4096-bit pairs, the 2048-bit private key as PEM text, and a message with its
// signature by the 2048-bit key (computed once with an independent implementation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/support/test_support.h"

namespace key_fixtures {

inline std::string Read(const std::string& name) {
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/keys/" + name);
}

inline const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

inline std::string AsText(const uint8_t* bytes, size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace key_fixtures
