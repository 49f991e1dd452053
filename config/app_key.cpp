/*
 * Splits application keys into their prefix, number and suffix, and reads command-line numbers.
 * Both use one strict decimal parser, so a number is accepted only in the form keys are built
 * with.
 */
#include "config/app_key.h"

#include <charconv>

#include "config/key_index.h"

namespace {
// Decimal digits as keys are built: no sign, no leading zero, at most INT32_MAX.
bool ParseKeyNumber(std::string_view digits, int32_t& number) {
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    const auto [last, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars fails on values above INT32_MAX, so "2147483648" is refused.
    return error == std::errc() && last == digits.data() + digits.size();
}
}  // namespace

bool SplitAppKey(std::string_view key, AppKeyParts& parts) {
    constexpr size_t kPrefix = 11;
    size_t end = kPrefix;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9') ++end;
    // A key needs at least one digit after the eleven prefix characters, then "_" and a non-empty
    // suffix: "Application3_" fails, while "Application3_name" gives 3 and "name".
    if (end == kPrefix || end + 1 >= key.size() || key[end] != '_') return false;
    if (!ParseKeyNumber(key.substr(kPrefix, end - kPrefix), parts.app)) return false;
    parts.prefix = key.substr(0, kPrefix);
    parts.suffix = key.substr(end + 1);
    return true;
}

bool IsApplicationKey(std::string_view key) {
    AppKeyParts parts;
    return SplitAppKey(key, parts) && KeysEqual(parts.prefix, "Application");
}

bool CommandLineNumber(std::string_view suffix, int32_t& line) {
    constexpr std::string_view kWord = "CommandLine";
    return suffix.size() > kWord.size() && KeysEqual(suffix.substr(0, kWord.size()), kWord) &&
           ParseKeyNumber(suffix.substr(kWord.size()), line);
}
