#pragma once
// Files dropped on the page: one configuration file opens as with File > Open (after the
// question to save changes); executables and folders go to Add from Folder with those listed.
#include <wx/dnd.h>

class CMainFrame;

class ConsoleFileDrop : public wxFileDropTarget {
public:
    explicit ConsoleFileDrop(CMainFrame& frame) : frame_(frame) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

private:
    CMainFrame& frame_;
};
