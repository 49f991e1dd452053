#pragma once
// Files of res/ embedded into the program at build time (see res/resources.txt), and the
// string table (res/strings.txt).
#include <optional>
#include <string>
#include <string_view>

// <windows.h> makes FindResource a macro and wxWidgets takes it back; the name is ours here.
#undef FindResource

namespace platform {

// The bytes of the resource NAME of type TYPE (both compared ignoring ASCII case), or nothing.
// HTML resources hold exactly their file's text with every line ending CR LF; they are not
// zero-terminated as far as the returned size goes.
std::optional<std::string_view> FindResource(std::string_view name, std::string_view type);

// The string-table text of id, or "" when the table has no such id.
std::wstring LoadStringRes(unsigned id);

namespace detail {
struct EmbeddedResource {
    const char* name;
    const char* type;
    const unsigned char* data;
    size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];  // ends with a null name
}  // namespace detail

}  // namespace platform
