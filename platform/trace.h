#pragma once
// Diagnostics for developers. Silent unless VELMORA_TRACE is set to a value other than "0";
// then every text goes to standard error. Tests can capture the texts instead.
#include <functional>
#include <string>

// mingw-w64's C++ runtime formats as C99 does (%zu included), not as the Microsoft runtime.
#ifdef __MINGW32__
#define VELMORA_PRINTF_FORMAT gnu_printf
#else
#define VELMORA_PRINTF_FORMAT printf
#endif
void Trace(const char* format, ...) __attribute__((format(VELMORA_PRINTF_FORMAT, 1, 2)));

namespace platform {
using TraceSink = std::function<void(const std::string&)>;
// Routes every trace text to sink (an empty sink restores the default); returns the previous one.
TraceSink SetTraceSink(TraceSink sink);
}  // namespace platform
