#pragma once
// JSON for scripts that read velmora-cfg's reports. The output is plain ASCII: every other
// character is written as \uXXXX, so it is valid JSON whatever the locale's character set.
#include <string>
#include <string_view>

namespace velmora_cfg {

// text, in the locale's character set, as a quoted JSON string. A byte that is no character
// there is written as U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace velmora_cfg
