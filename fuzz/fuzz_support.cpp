/*
 * Shared helpers for the fuzz targets: reporting a broken property, and reading input bytes as
 * wide text.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_support {

void Broken(const char* property) {
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

std::wstring AsWideText(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

}  // namespace fuzz_support
