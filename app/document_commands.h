#pragma once
// The File menu's document commands and the question that guards closing the window. The
// main frame routes New, Open, Save, Save As, Check Configuration and Compare With here (menu,
// toolbar and keyboard alike), and asks QuerySaveChanges() before it closes, whatever way the
// close was asked for. Every save is checked first: an error or a warning is shown before
// anything is written, and the administrator saves anyway or goes back.
#include <wx/string.h>

#include <memory>
#include <string>

class CMainFrame;
class CHtmlConfigView;

class DocumentCommands {
public:
    virtual ~DocumentCommands() = default;

    virtual void New() = 0;
    virtual void Open() = 0;
    // Opens path as Open does once the file is chosen (a file dropped on the window).
    virtual void OpenFile(const std::wstring& path) = 0;
    virtual void Save() = 0;
    virtual void SaveAs() = 0;
    // Lists what a check of the document finds; a finding chosen there is shown on the page.
    virtual void CheckConfiguration() = 0;
    // Shows what changed from another file, verified as Open verifies it, to the document.
    virtual void CompareWith() = 0;
    // Lists the versions of the document's file that saves replaced (the history); one can be
    // compared with the document, or restored as a modified document that the next save writes.
    virtual void ShowHistory() = 0;

    // true: go on (closing, or replacing the document); false: the user chose to stay.
    virtual bool QuerySaveChanges() = 0;
};

// The window caption for view's document: "Velmora Professional : " and the document's title,
// marked with a "*" while it has changes that are not saved.
wxString DocumentCaption(const CHtmlConfigView& view);

// The commands the frame starts with, acting on view (the frame's page view).
std::unique_ptr<DocumentCommands> MakeDocumentCommands(CMainFrame& frame, CHtmlConfigView& view);
