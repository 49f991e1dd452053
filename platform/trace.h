#pragma once
// Diagnostics for developers. Silent unless VELMORA_TRACE is set to a value other than "0";
// then every text goes to standard error. Tests can capture the texts instead.
#include <functional>
#include <string>

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace platform {
using TraceSink = std::function<void(const std::string&)>;
// Routes every trace text to sink (an empty sink restores the default); returns the previous one.
TraceSink SetTraceSink(TraceSink sink);
}  // namespace platform
