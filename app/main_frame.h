#pragma once
// The console's main window: menu bar, toolbar, status bar and the page view under a header
// that tells which signing key is in use.
#include <wx/frame.h>

#include <functional>
#include <memory>

#include "app/document_commands.h"
#include "keys/key_discovery.h"

class CHtmlConfigView;
class EngineHyperlinkEvent;
class FindBar;
class PaneContainer;
class wxContextMenuEvent;
class wxHelpEvent;
class wxMenu;
class wxSplitterWindow;

class CMainFrame : public wxFrame {
public:
    // Fills the key record at start-up: by default the administrator's public key, then key
    // discovery. Tests hand in their own.
    using KeyLoader = std::function<void(KeyRecord&)>;
    static KeyLoader DefaultKeyLoader();

    explicit CMainFrame(const KeyLoader& loadKeys = DefaultKeyLoader());

    CHtmlConfigView& View() const { return *view_; }
    PaneContainer& Pane() const { return *pane_; }
    wxSplitterWindow& Splitter() const { return *splitter_; }
    const KeyRecord& Keys() const { return keys_; }
    FindBar& Finder() const { return *findBar_; }

    // Replaces the File commands (and the close question); returns the previous ones.
    std::unique_ptr<DocumentCommands> SetDocumentCommands(
        std::unique_ptr<DocumentCommands> commands);
    DocumentCommands& Commands() const { return *commands_; }

    // Height of the empty strip under the page: the page stops 70 pixels above the bottom of
    // the window's whole client area (bars included), so the strip shows when the bars together
    // are lower than that.
    static int PageStripHeight(int pageAreaHeight, int barsHeight);

private:
    void BuildMenuBar();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildClientArea();
    void BindEvents();
    void ShowKeyStatus();
    void ReportUnusableKeys();
    std::wstring DefaultKeyConsequence() const;
    void LayoutPage();
    int BarsHeight() const;

    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHyperlink(EngineHyperlinkEvent& event);
    void OnDocumentCommand(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnToggleToolBar(wxCommandEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUpdateViewItem(wxUpdateUIEvent& event);
    void OnOnlineHelp(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnEditCommand(wxCommandEvent& event);
    void OnUpdateEditItem(wxUpdateUIEvent& event);
    void ShowCaption();
    void OnAddFromFolder(wxCommandEvent& event);
    static void AppendApplicationItems(wxMenu* menu);
    void OnApplicationCommand(wxCommandEvent& event);
    void OnUpdateApplicationItem(wxUpdateUIEvent& event);
    void OnPageContextMenu(wxContextMenuEvent& event);
    void OnHeaderContextMenu(wxContextMenuEvent& event);
    void OnCopyFingerprint(wxCommandEvent& event);
    static void CopyText(const std::wstring& text);

    wxSplitterWindow* splitter_ = nullptr;
    PaneContainer* pane_ = nullptr;
    wxWindow* emptyPane_ = nullptr;  // the splitter's lower pane
    CHtmlConfigView* view_ = nullptr;
    FindBar* findBar_ = nullptr;
    KeyRecord keys_;
    bool toolBarVisible_ = true;
    std::unique_ptr<DocumentCommands> commands_;
};
