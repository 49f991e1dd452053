#pragma once
// The parts of an application key, "Application%d_<suffix>": what renumbering moves and what
// whole-document checks group by application.
#include <cstdint>
#include <string_view>

// An application key: eleven characters (in practice "Application"), the application's number
// in decimal as keys are built (no sign, no leading zero, at most INT32_MAX), "_" and a suffix.
// No header key has this form.
struct AppKeyParts {
    std::string_view prefix;
    int32_t app = 0;
    std::string_view suffix;
};

bool SplitAppKey(std::string_view key, AppKeyParts& parts);

// Whether key belongs to an application ("Application%d_..." in any case of the letters); the
// others are the document's header.
bool IsApplicationKey(std::string_view key);

// The number of a "CommandLine%d" suffix (any case of the letters, the number as keys are
// built); false for any other suffix, "CommandLines" included.
bool CommandLineNumber(std::string_view suffix, int32_t& line);
