/*
 * Turns what a file dialog reports into one full path, built from folder and name when the path
 * itself is empty.
 */
#include "ui/file_dialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

wxString ChosenPath(const wxFileDialog& dialog) {
    return ChosenPath(dialog.GetPath(), dialog.GetDirectory(), dialog.GetFilename());
}

wxString ChosenPath(const wxString& path, const wxString& directory, const wxString& fileName) {
    if (!path.empty()) return path;
    // With no name, the folder alone gives nothing.
    if (fileName.empty()) return wxString();
    return wxFileName(directory, fileName).GetFullPath();
}
