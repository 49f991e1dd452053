#include "ui/shown_text.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {
bool HoldsEscapedBytes(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
}
}  // namespace

wxString ShownText(const std::wstring& kept) {
    if (!HoldsEscapedBytes(kept)) return wxString(kept);
    return wxString(platform::AnsiToDisplayText(platform::WideToAnsi(kept)));
}

std::wstring KeptText(const wxString& shown, const std::wstring& kept) {
    return shown == ShownText(kept) ? kept : shown.ToStdWstring();
}
