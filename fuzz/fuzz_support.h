#pragma once
// What every fuzz target shares: a check that stops the run with the property it broke, and the
// input seen as the texts the core takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_support {

// Stops the run (libFuzzer keeps the input as a crash) when a property does not hold.
[[noreturn]] void Broken(const char* property);
inline void Check(bool holds, const char* property) {
    if (!holds) Broken(property);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input as UTF-16 code units, two bytes each (a last odd byte is dropped): the rule
// editor's texts are wide, and any unit may be typed or pasted.
std::wstring AsWideText(const uint8_t* data, size_t size);

}  // namespace fuzz_support
