#pragma once
// The order of the command-line lists: case ignored, so "A" comes before "b"; an entry equal to
// others goes after them.
#include <wx/string.h>

class wxListBox;

// Inserts text at its sorted place; returns its index.
int InsertSorted(wxListBox* list, const wxString& text);
