#pragma once
// Text of a document in a control. A record keeps each byte that the code page of documents does
// not define as an escaped character (platform/codepage.h), which a control cannot hold: the
// control shows it as its value in angle brackets, "⟨81⟩", and the text comes back byte for byte
// unless the user changed it. A changed text that still shows such a byte is refused when the
// document would take it: no code page of a workstation holds those brackets.
#include <wx/string.h>

#include <string>

wxString ShownText(const std::wstring& kept);
// What to keep of a control's text that showed kept: kept itself while unchanged.
std::wstring KeptText(const wxString& shown, const std::wstring& kept);
