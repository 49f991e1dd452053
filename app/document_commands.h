#pragma once
// The File menu's document commands and the question that guards closing the window. The
// main frame routes New, Open, Save and Save As here (menu, toolbar and keyboard alike), and
// asks QuerySaveChanges() before it closes, whatever way the close was asked for.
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

    // true: go on (closing, or replacing the document); false: the user chose to stay.
    virtual bool QuerySaveChanges() = 0;
};

// The commands the frame starts with, acting on view (the frame's page view).
std::unique_ptr<DocumentCommands> MakeDocumentCommands(CMainFrame& frame, CHtmlConfigView& view);
