#pragma once
// Text of a document in a control. A record keeps each byte that is not valid in the locale's
// character set as an escaped character (platform/codepage.h), which a control cannot hold: the
// control shows such text as Windows-1252, and the text comes back byte for byte unless the
// user changed it.
#include <wx/string.h>

#include <string>

wxString ShownText(const std::wstring& kept);
// What to keep of a control's text that showed kept: kept itself while unchanged.
std::wstring KeptText(const wxString& shown, const std::wstring& kept);
