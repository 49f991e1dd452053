#pragma once
// Key material committed under tests/data/keys: a 2048-bit pair (the administrator's), 1024,
// 3072 and 4096-bit pairs, the 2048-bit private key as PEM text, and a message with its
// signature by the 2048-bit key (computed once with an independent implementation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "keys/key_state.h"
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

inline std::string ToHex(const uint8_t* bytes, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < length; ++i) (hex += digits[bytes[i] >> 4]) += digits[bytes[i] & 15];
    return hex;
}

}  // namespace key_fixtures
