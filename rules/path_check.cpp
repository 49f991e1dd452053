#include "rules/path_check.h"

#include <cwctype>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/resources.h"

namespace {
// String-table ids of the path check's messages.
constexpr unsigned kWildcardInFolder = 62403;
constexpr unsigned kNoFileName = 62404;
constexpr unsigned kOwnershipOnShare = 62405;
constexpr unsigned kLeadingWildcard = 62406;
constexpr unsigned kEmptyPath = 62407;
constexpr unsigned kPathTooLong = 62408;
constexpr unsigned kBadPathCharacter = 62410;
constexpr unsigned kReservedDeviceName = 62411;
constexpr unsigned kBadFileNameCharacter = 62412;
constexpr unsigned kCollidesWithStoredForm = 62413;

constexpr size_t kMaxPathLength = 256;  // UTF-16 units

// Tells the refusal and gives the check's answer, false.
bool Refuse(platform::MessagePresenter& messages, unsigned messageId) {
    messages.Present(
        {platform::LoadStringRes(messageId), platform::MsgButtons::Ok, platform::MsgIcon::Stop});
    return false;
}

bool AnsweredYes(platform::MessagePresenter& messages, unsigned messageId, platform::MsgIcon icon) {
    return messages.Present({platform::LoadStringRes(messageId), platform::MsgButtons::YesNo,
                             icon}) == platform::MsgAnswer::Yes;
}

void TrimWhiteSpace(std::wstring& text) {
    size_t end = text.size();
    while (end > 0 && std::iswspace(static_cast<wint_t>(text[end - 1]))) --end;
    text.erase(end);
    size_t begin = 0;
    while (begin < text.size() && std::iswspace(static_cast<wint_t>(text[begin]))) ++begin;
    text.erase(0, begin);
}

// The text after the last backslash; the whole text when there is no backslash or the only
// one is the first character.
std::wstring_view FileNameOf(std::wstring_view path) {
    const size_t last = path.rfind(L'\\');
    if (last == std::wstring_view::npos || last == 0) return path;
    return path.substr(last + 1);
}

// Only the first "*" and the first "?" are looked at: a wildcard is allowed in the file name
// and before the first backslash.
bool HasWildcardInFolder(std::wstring_view path) {
    const size_t first = path.find(L'\\');
    const size_t last = path.rfind(L'\\');
    if (first == std::wstring_view::npos) return false;
    for (const wchar_t wildcard : {L'*', L'?'}) {
        const size_t at = path.find(wildcard);
        if (at != std::wstring_view::npos && at > first && at < last) return true;
    }
    return false;
}

bool ContainsAnyOf(std::wstring_view text, std::wstring_view characters) {
    return text.find_first_of(characters) != std::wstring_view::npos;
}

bool IsReservedDeviceName(std::wstring_view fileName) {
    static constexpr std::wstring_view kReserved[] = {
        L"CON",  L"PRN",  L"AUX",  L"CLOCK$", L"NUL",  L"COM1", L"COM2", L"COM3",
        L"COM4", L"COM5", L"COM6", L"COM7",   L"COM8", L"COM9", L"LPT1", L"LPT2",
        L"LPT3", L"LPT4", L"LPT5", L"LPT6",   L"LPT7", L"LPT8", L"LPT9"};
    for (const std::wstring_view name : kReserved)
        if (platform::EqualsIgnoringAsciiCase(fileName, name)) return true;
    return false;
}

// The stored form writes its option markers and short placeholders bare, so a path holding
// one of them would come back from the file as a different path with different options.
bool CollidesWithStoredForm(std::wstring_view path) {
    for (const std::wstring_view pair : {L"?o", L"?r", L"*d", L"*r", L"*p"})
        if (path.find(pair) != std::wstring_view::npos) return true;
    return false;
}

bool IsNetworkShare(std::wstring_view path) { return path.starts_with(L"\\\\"); }
}  // namespace

bool CheckPathRule(std::wstring& valueText, bool& ownershipCheck,
                   platform::MessagePresenter& messages) {
    TrimWhiteSpace(valueText);
    const std::wstring_view path = valueText;
    const std::wstring_view fileName = FileNameOf(path);

    if (path.empty()) return Refuse(messages, kEmptyPath);
    if (platform::Utf16Length(path) > kMaxPathLength) return Refuse(messages, kPathTooLong);
    if (HasWildcardInFolder(path)) return Refuse(messages, kWildcardInFolder);
    if (ContainsAnyOf(fileName, L"<>:\"/|\\")) return Refuse(messages, kBadFileNameCharacter);
    if (ContainsAnyOf(path, L"<>\"/|")) return Refuse(messages, kBadPathCharacter);
    if (IsReservedDeviceName(fileName)) return Refuse(messages, kReservedDeviceName);
    if (path.ends_with(L'\\') &&
        !AnsweredYes(messages, kNoFileName, platform::MsgIcon::Exclamation))
        return false;
    if (ownershipCheck && IsNetworkShare(path)) {
        if (!AnsweredYes(messages, kOwnershipOnShare, platform::MsgIcon::Stop)) return false;
        ownershipCheck = false;
    }
    if (path.starts_with(L'*') || path.starts_with(L'?')) return Refuse(messages, kLeadingWildcard);
    if (CollidesWithStoredForm(path)) return Refuse(messages, kCollidesWithStoredForm);
    return true;
}
