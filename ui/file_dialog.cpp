#include "ui/file_dialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

wxString ChosenPath(const wxFileDialog& dialog) {
    if (!dialog.GetPath().empty()) return dialog.GetPath();
    if (dialog.GetFilename().empty()) return wxString();
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}
