// A path rule's stored form. Any text encodes and decodes without harm; a path without the
// characters the stored form uses bare ("?o", "?r", "*d", "*r", "*p") comes back unchanged,
// with its two options, from any record.
#include <string>

#include "config/rule.h"
#include "fuzz/fuzz_support.h"

namespace {
bool CollidesWithStoredForm(const std::wstring& path) {
    for (const wchar_t* form : {L"?o", L"?r", L"*d", L"*r", L"*p"})
        if (path.find(form) != std::wstring::npos) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Check;
    if (size < 1) return 0;
    const bool ownershipCheck = data[0] & 1;
    const bool recursive = data[0] & 2;
    const std::wstring text = fuzz_support::AsWideText(data + 1, size - 1);

    // The text as a stored form, as the view reads it from a file: decoding never fails.
    CRule stored;
    stored.SetEncodedPath(text);
    stored.DecodePath();
    Check(text.empty() || stored.GetPath().size() <= text.size() * 7,
          "a decoded path is at most the long forms of the stored text");

    CRule typed;
    typed.SetPath(text);
    typed.SetOwnershipCheck(ownershipCheck);
    typed.SetRecursive(recursive);
    const std::wstring before = L"unchanged";
    typed.SetEncodedPath(before);
    if (!typed.EncodePath()) {
        Check(text.empty() && typed.GetEncodedPath() == before,
              "only an empty path is refused, and the stored form stays");
        return 0;
    }
    const std::wstring encoded = typed.GetEncodedPath();
    Check(encoded.size() <= text.size() + 4, "encoding never lengthens a path beyond its markers");
    if (CollidesWithStoredForm(text)) return 0;

    CRule edited;  // a fresh record: both options off until a marker says otherwise
    edited.SetEncodedPath(encoded);
    edited.DecodePath();
    Check(edited.GetPath() == text, "decoding gives back the path that was encoded");
    Check(edited.GetOwnershipCheck() == ownershipCheck, "the ownership check comes back");
    Check(edited.GetRecursive() == recursive, "the recursive option comes back");
    return 0;
}
