// velmora-cfg writes exactly the bytes it means on every system: a page printed by show --html
// keeps its CR LF line ends, and output piped into a file is the same as on Linux. The C
// runtime of Windows would otherwise turn every line feed into CR LF on the way out.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {
const bool kBinaryStandardStreams = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();
}  // namespace
