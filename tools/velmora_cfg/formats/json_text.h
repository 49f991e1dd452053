#pragma once
// JSON for scripts that read velmora-cfg's reports. The output is plain ASCII: every other
// character is written as \uXXXX, so it is valid JSON whatever the locale's character set.
#include <string>
#include <string_view>

namespace velmora_cfg {

// Text of this machine (a file name, a message), in the locale's character set, as a quoted
// JSON string. A byte that is no character there is written as U+FFFD.
std::string JsonString(std::string_view text);

// Text of a document, in the documents' code page (platform/codepage.h), as a quoted JSON string.
// A byte the code page does not define is written as \udc80 to \udcff, as Python's
// "surrogateescape" writes it: import takes it back as that byte.
std::string JsonDocumentString(std::string_view text);
// Wide text as a quoted JSON string, an escaped byte of a document as \udc80 to \udcff.
std::string JsonWideString(std::wstring_view text);

}  // namespace velmora_cfg
