// The stored form of a path rule: "?r" (Recursive), then "?o" (Ownership Check), then the path
// with its folder placeholders in their short form. Workstations read exactly this form, so the
// markers and short forms are written bare, without escaping.
#include <string_view>

#include "config/rule.h"
#include "platform/text.h"

namespace {
struct Placeholder {
    std::wstring_view longForm;
    std::wstring_view shortForm;
};

// The order of the passes is part of the form: drive, then root, then program files.
constexpr Placeholder kPlaceholders[] = {
    {L"%SystemDrive%", L"*d"},
    {L"%SystemRoot%", L"*r"},
    {L"%ProgramFiles%", L"*p"},
};

constexpr std::wstring_view kOwnershipMarker = L"?o";
constexpr std::wstring_view kRecursiveMarker = L"?r";

// Removes every occurrence of marker; true when there was one.
bool TakeMarker(std::wstring& text, std::wstring_view marker) {
    if (text.find(marker) == std::wstring::npos) return false;
    text = platform::ReplaceAll(text, marker, L"");
    return true;
}
}  // namespace

bool CRule::EncodePath() {
    if (path_.empty()) return false;
    std::wstring encoded = path_;
    for (const Placeholder& placeholder : kPlaceholders)
        encoded = platform::ReplaceAll(encoded, placeholder.longForm, placeholder.shortForm);
    if (ownershipCheck_) encoded.insert(0, kOwnershipMarker);
    if (recursive_) encoded.insert(0, kRecursiveMarker);
    encodedPath_ = std::move(encoded);
    return true;
}

void CRule::DecodePath() {
    if (encodedPath_.empty()) return;
    std::wstring path = encodedPath_;
    // A marker that is absent leaves its option as the record had it.
    if (TakeMarker(path, kOwnershipMarker)) ownershipCheck_ = true;
    if (TakeMarker(path, kRecursiveMarker)) recursive_ = true;
    for (const Placeholder& placeholder : kPlaceholders)
        path = platform::ReplaceAll(path, placeholder.shortForm, placeholder.longForm);
    path_ = std::move(path);
}
