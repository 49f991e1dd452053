#pragma once
// A command's string-table entry holds its status-bar prompt, a line feed and its tool tip.
#include <wx/string.h>

struct CommandTexts {
    wxString prompt;  // shown in the status bar while the command is highlighted
    wxString tip;     // the toolbar button's tool tip, at most 79 characters
};

CommandTexts LoadCommandTexts(unsigned id);
wxString LoadString(unsigned id);

// text cut to at most units UTF-16 code units, never splitting a character.
std::wstring CutToUtf16Units(std::wstring_view text, size_t units);
