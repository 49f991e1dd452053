#pragma once
// Files dropped on the page: one configuration file opens as with File > Open (after the
// question to save changes); executables and folders go to Add from Folder with those listed.
// Configuration files are never offered as executables: several of them, or one among other
// files, are refused with a message.
#include <wx/dnd.h>

#include <functional>
#include <string>
#include <vector>

class wxEvtHandler;

// What a drop leads to; the window that owns the page supplies both.
struct FileDropActions {
    std::function<void(const std::wstring& path)> openConfiguration;
    std::function<void(std::vector<std::wstring> folders, std::vector<std::wstring> files)>
        addExecutables;
};

class ConsoleFileDrop : public wxFileDropTarget {
public:
    // The actions run from owner's event queue, once the drop is over.
    ConsoleFileDrop(wxEvtHandler& owner, FileDropActions actions)
        : owner_(owner), actions_(std::move(actions)) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

private:
    wxEvtHandler& owner_;
    FileDropActions actions_;
};
