// The markers and short forms are written bare, without escaping: the path check refuses a path
// that holds one of them, so that a stored form always reads back as the path it came from.
#include "rules/path_codec.h"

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

std::wstring EncodeRulePath(std::wstring_view path, bool ownershipCheck, bool recursive) {
    std::wstring encoded(path);
    for (const Placeholder& placeholder : kPlaceholders)
        encoded = platform::ReplaceAll(encoded, placeholder.longForm, placeholder.shortForm);
    if (ownershipCheck) encoded.insert(0, kOwnershipMarker);
    if (recursive) encoded.insert(0, kRecursiveMarker);
    return encoded;
}

DecodedRulePath DecodeRulePath(std::wstring_view encoded) {
    DecodedRulePath decoded{std::wstring(encoded)};
    decoded.ownershipCheck = TakeMarker(decoded.path, kOwnershipMarker);
    decoded.recursive = TakeMarker(decoded.path, kRecursiveMarker);
    for (const Placeholder& placeholder : kPlaceholders)
        decoded.path =
            platform::ReplaceAll(decoded.path, placeholder.shortForm, placeholder.longForm);
    return decoded;
}

std::vector<std::wstring_view> RulePathPlaceholders() {
    std::vector<std::wstring_view> longForms;
    for (const Placeholder& placeholder : kPlaceholders) longForms.push_back(placeholder.longForm);
    return longForms;
}
