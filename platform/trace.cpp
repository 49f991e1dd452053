/*
 * Trace formats printf-style text and hands it to the installed sink, or, with no sink, writes it
 * to stderr when VELMORA_TRACE enables it; otherwise nothing is formatted. SetTraceSink swaps the
 * one shared sink and returns the old one, so a caller can put it back.
 */
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
platform::TraceSink& Sink() {
    static platform::TraceSink sink;
    return sink;
}

bool TraceToStderr() {
    // The variable is read once, on the first trace; unset, empty or "0" keeps stderr silent, and
    // later changes to it are ignored.
    static const bool enabled = [] {
        const char* value = std::getenv("VELMORA_TRACE");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}
}  // namespace

void Trace(const char* format, ...) {
    if (!Sink() && !TraceToStderr()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up a va_list, so it works on a copy and the original is kept for
    // writing.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed counts the terminating zero that the string already keeps after its
    // characters.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    if (Sink())
        Sink()(text);
    else
        std::fputs(text.c_str(), stderr);
}

namespace platform {
TraceSink SetTraceSink(TraceSink sink) {
    // The sink is moved out, not copied, and handed back so the caller can restore it later.
    TraceSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
}  // namespace platform
