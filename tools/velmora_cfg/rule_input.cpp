/*
 * Puts a rule's command lines and path through the console editor's checks before they go into a
 * CRule. The length check keeps the console's message text, and the sort reproduces the order of
 * the console's list.
 */
#include "tools/velmora_cfg/rule_input.h"

#include <algorithm>
#include <cwctype>

#include "config/rule.h"
#include "platform/codepage.h"
#include "platform/locale_text.h"
#include "platform/resources.h"
#include "rules/path_check.h"
#include "tools/velmora_cfg/console_messages.h"

namespace velmora_cfg {

namespace {
constexpr unsigned kCommandLineTooLong = 62409;  // string table
// Measured in UTF-16 units, so a character outside the Basic Multilingual Plane counts twice.
constexpr size_t kMaxCommandLineLength = 512;    // UTF-16 units, as the console counts

// Compares one wide character at a time after towlower, which follows the current locale.
bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
        });
}
}  // namespace

std::optional<std::string> CommandLinesProblem(const std::vector<std::wstring>& lines) {
    // The first line over the limit ends the check. All such lines get the same message, which
    // names no line.
    for (const std::wstring& line : lines)
        if (platform::Utf16Length(line) > kMaxCommandLineLength)
            return platform::WideToLocale(platform::LoadStringRes(kCommandLineTooLong));
    return std::nullopt;
}

void AddSortedCommandLines(std::vector<std::wstring> lines, CRule& rule) {
    // stable_sort keeps lines that differ only in case in the order given, e.g. "B.exe" stays
    // before "b.exe".
    std::stable_sort(lines.begin(), lines.end(), LessIgnoringCase);
    for (std::wstring& line : lines) rule.AddCommandLine(std::move(line));
}

bool TakeCheckedPath(std::wstring path, bool ownershipCheck, bool recursive, bool answerYes,
                     const std::string& subject, CRule& rule) {
    ConsoleMessages messages(subject, answerYes);
    // On refusal the rule is left untouched.
    if (!CheckPathRule(path, ownershipCheck, messages)) return false;
    rule.SetPath(path);
    rule.SetOwnershipCheck(ownershipCheck);
    rule.SetRecursive(recursive);
    // Encoding comes last, after the path and both options are set.
    rule.EncodePath();
    return true;
}

}  // namespace velmora_cfg
