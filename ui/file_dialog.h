#pragma once
// What the user chose in a file dialog.
#include <wx/string.h>

class wxFileDialog;

// The full path chosen in dialog, "" when it holds no file name. Under GTK the path can be empty
// for a moment after the chooser closes, while its folder and name are already right: the path
// is then made from those.
wxString ChosenPath(const wxFileDialog& dialog);

// The same from what a dialog reports: path when it has one, else directory and fileName joined,
// else "".
wxString ChosenPath(const wxString& path, const wxString& directory, const wxString& fileName);
