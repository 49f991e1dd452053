/*
 * Converts a record's text for a control and back, keeping its bytes while unchanged.
 */
#include "ui/shown_text.h"

#include "platform/codepage.h"

wxString ShownText(const std::wstring& kept) { return wxString(platform::ShowEscapedBytes(kept)); }

std::wstring KeptText(const wxString& shown, const std::wstring& kept) {
    return shown == ShownText(kept) ? kept : shown.ToStdWstring();
}
