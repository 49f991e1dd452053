#pragma once
// Edit > Add from Folder... and executables dropped on the window: a hash rule for each chosen
// executable, added to the open document in one step.
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class CHtmlConfigView;
class wxWindow;

// Where the rules go and who hears of it: the window that owns the dialogs, the view whose
// document takes the rules, and the line that says how many were added (the status bar's).
struct AddFromFolderTarget {
    wxWindow& owner;
    CHtmlConfigView& view;
    std::function<void(const wxString& text)> showStatus;
};

// Asks for a folder, then runs AddExecutables on it.
void AddFromFolder(const AddFromFolderTarget& target);

// Lists the executables of folders (with their subfolders) and files in the folder list, then
// hashes the ones the user keeps checked behind a progress window and adds a hash rule for each
// new hash. The status line says how many were added and skipped; files that could not be added
// are named in one message.
void AddExecutables(const AddFromFolderTarget& target, std::vector<std::wstring> folders,
                    std::vector<std::wstring> files);
