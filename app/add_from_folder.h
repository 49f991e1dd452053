#pragma once
// Edit > Add from Folder... and executables dropped on the window: a hash rule for each chosen
// executable, added to the open document in one step.
#include <string>
#include <vector>

class CMainFrame;

// Asks for a folder, then runs AddExecutables on it.
void AddFromFolder(CMainFrame& frame);

// Lists the executables of folders (with their subfolders) and files in the folder list, then
// hashes the ones the user keeps checked behind a progress window and adds a hash rule for each
// new hash. The status bar says how many were added and skipped; files that could not be added
// are named in one message.
void AddExecutables(CMainFrame& frame, std::vector<std::wstring> folders,
                    std::vector<std::wstring> files);
