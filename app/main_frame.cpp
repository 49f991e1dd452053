#include "app/main_frame.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/add_from_folder.h"
#include "app/command_ids.h"
#include "app/command_texts.h"
#include "app/document_commands.h"
#include "app/file_drop.h"
#include "app/find_bar.h"
#include "app/main_view.h"
#include "app/pane_container.h"
#include "app/selection_status.h"
#include "config/config_manager.h"
#include "dialogs/about_dlg.h"
#include "keys/administrator_key.h"
#include "keys/key_state.h"
#include "keys/key_status_text.h"
#include "platform/ascii_case.h"
#include "platform/locale_text.h"
#include "platform/messages.h"
#include "ui/help.h"
#include "ui/shell_pages.h"
#include "view/config_view.h"

namespace {

constexpr int kPageBottomStep = 70;
constexpr size_t kMaxPaneTitleUnits = 79;

wxSize InitialClientSize() {
    const wxRect area = wxDisplay(0u).GetClientArea();
    return wxSize(std::min(960, area.width * 9 / 10), std::min(660, area.height * 8 / 10));
}

// The smallest window in which the header still shows the key status and the page its
// introduction, the Add button and some rows of the table; never more than the initial size,
// which a small screen makes smaller.
wxSize MinimumClientSize(const wxWindow& frame) {
    const wxSize initial = InitialClientSize();
    const wxSize usable = frame.FromDIP(wxSize(600, 440));
    return wxSize(std::min(usable.x, initial.x), std::min(usable.y, initial.y));
}

// The standard art, which the art provider takes from the desktop's icon theme, at the size the
// desktop uses for that place (scaling a theme's images blurs them).
wxBitmapBundle CommandImage(const wxArtID& art, const wxArtClient& client) {
    return wxArtProvider::GetBitmapBundle(art, client, wxArtProvider::GetNativeDIPSizeHint(client));
}

wxMenuItem* MakeItem(wxMenu* menu, CommandId id, const char* text, wxItemKind kind = wxITEM_NORMAL,
                     const wxArtID& art = wxArtID()) {
    auto* item = new wxMenuItem(menu, WxId(id), text, LoadCommandTexts(id).prompt, kind);
    if (!art.empty()) item->SetBitmap(CommandImage(art, wxART_MENU));
    return item;
}

// Add from Folder works on the frame's view, owns its dialogs by the frame and reports in its
// status bar.
AddFromFolderTarget AddTarget(CMainFrame& frame) {
    return {frame, frame.View(), [&frame](const wxString& text) { frame.SetStatusText(text); }};
}

}  // namespace

CMainFrame::KeyLoader CMainFrame::DefaultKeyLoader() {
    return [](KeyRecord& record) {
        LoadAdministratorPublicKey(record);
        LoadKeys(record);
    };
}

CMainFrame::CMainFrame(const KeyLoader& loadKeys)
    : wxFrame(nullptr, wxID_ANY, LoadString(IDR_MAINFRAME), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN) {
    // Sized by its client area, not its outer size: a frame given an outer size is first laid
    // out two pixels wide while wxGTK waits for the window manager's frame extents, and the
    // toolbar squeezed into that width makes GTK print allocation warnings at every start.
    SetClientSize(InitialClientSize());
    SetIcons(AppIcons());
    BuildMenuBar();
    BuildToolBar();
    BuildStatusBar();
    BuildClientArea();
    // Once the bars are there, which the client size leaves out.
    SetMinClientSize(MinimumClientSize(*this));
    commands_ = MakeDocumentCommands(*this, *view_);

    // Keys are looked for once per run: media inserted later count at the next start.
    if (loadKeys) loadKeys(keys_);
    view_->LoadHtml(ShellPageHtml("SPLASH"));
    ShowKeyStatus();
    // Told over the window once it shows, not on its own before the window is there.
    CallAfter(&CMainFrame::ReportUnusableKeys);

    BindEvents();
    LayoutPage();
    view_->SetFocus();
}

void CMainFrame::BindEvents() {
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(EVT_ENGINE_HYPERLINK, &CMainFrame::OnHyperlink, this);
    Bind(wxEVT_MENU, &CMainFrame::OnDocumentCommand, this, WxId(ID_FILE_NEW),
         WxId(ID_FILE_SAVE_AS));
    Bind(wxEVT_MENU, &CMainFrame::OnDocumentCommand, this, WxId(ID_FILE_CHECK_CONFIGURATION),
         WxId(ID_FILE_HISTORY));
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, WxId(ID_APP_EXIT));
    Bind(wxEVT_MENU, &CMainFrame::OnToggleToolBar, this, WxId(ID_VIEW_TOOLBAR));
    Bind(wxEVT_MENU, &CMainFrame::OnToggleStatusBar, this, WxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateViewItem, this, WxId(ID_VIEW_TOOLBAR),
         WxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, WxId(ID_APP_ABOUT));
    Bind(wxEVT_MENU, &CMainFrame::OnOnlineHelp, this, WxId(ID_HELP_ONLINE));
    Bind(wxEVT_HELP, &CMainFrame::OnHelp, this);
    for (const CommandId id :
         {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_FIND, ID_EDIT_FIND_NEXT, ID_EDIT_FIND_PREVIOUS}) {
        Bind(wxEVT_MENU, &CMainFrame::OnEditCommand, this, WxId(id));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateEditItem, this, WxId(id));
    }
    Bind(wxEVT_MENU, &CMainFrame::OnAddFromFolder, this, WxId(ID_EDIT_ADD_FROM_FOLDER));
    for (const CommandId id :
         {ID_EDIT_ADD_APPLICATION, ID_EDIT_EDIT_APPLICATION, ID_EDIT_DELETE_APPLICATION,
          ID_EDIT_COPY, ID_EDIT_COPY_NAME, ID_EDIT_COPY_COMMAND_LINES}) {
        Bind(wxEVT_MENU, &CMainFrame::OnApplicationCommand, this, WxId(id));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateApplicationItem, this, WxId(id));
    }
    view_->Bind(wxEVT_CONTEXT_MENU, &CMainFrame::OnPageContextMenu, this);
    pane_->GetHeader()->Bind(wxEVT_CONTEXT_MENU, &CMainFrame::OnHeaderContextMenu, this);
    Bind(wxEVT_MENU, &CMainFrame::OnCopyFingerprint, this, WxId(ID_VIEW_COPY_FINGERPRINT));
}

void CMainFrame::BuildMenuBar() {
    auto* file = new wxMenu;
    file->Append(MakeItem(file, ID_FILE_NEW, "&New\tCtrl+N", wxITEM_NORMAL, wxART_NEW));
    file->Append(MakeItem(file, ID_FILE_OPEN, "&Open...\tCtrl+O", wxITEM_NORMAL, wxART_FILE_OPEN));
    file->Append(MakeItem(file, ID_FILE_SAVE, "&Save\tCtrl+S", wxITEM_NORMAL, wxART_FILE_SAVE));
    file->Append(MakeItem(file, ID_FILE_SAVE_AS, "Save &As...\tShift+Ctrl+S"));
    file->AppendSeparator();
    file->Append(MakeItem(file, ID_FILE_CHECK_CONFIGURATION, "Check &Configuration"));
    file->Append(MakeItem(file, ID_FILE_COMPARE_WITH, "Compare &With..."));
    file->Append(MakeItem(file, ID_FILE_HISTORY, "&History..."));
    file->AppendSeparator();
    file->Append(MakeItem(file, ID_APP_EXIT, "E&xit\tCtrl+Q"));

    // Undo and Redo name the change they take back or do again (OnUpdateEditItem).
    auto* edit = new wxMenu;
    edit->Append(MakeItem(edit, ID_EDIT_UNDO, "&Undo\tCtrl+Z", wxITEM_NORMAL, wxART_UNDO));
    edit->Append(MakeItem(edit, ID_EDIT_REDO, "&Redo\tCtrl+Y", wxITEM_NORMAL, wxART_REDO));
    edit->AppendSeparator();
    AppendApplicationItems(edit);
    edit->AppendSeparator();
    edit->Append(MakeItem(edit, ID_EDIT_FIND, "&Find...\tCtrl+F", wxITEM_NORMAL, wxART_FIND));
    edit->Append(MakeItem(edit, ID_EDIT_FIND_NEXT, "Find &Next\tF3"));
    edit->Append(MakeItem(edit, ID_EDIT_FIND_PREVIOUS, "Find &Previous\tShift+F3"));
    edit->AppendSeparator();
    edit->Append(MakeItem(edit, ID_EDIT_ADD_FROM_FOLDER, "Add from &Folder..."));

    auto* view = new wxMenu;
    view->Append(MakeItem(view, ID_VIEW_TOOLBAR, "&Toolbar", wxITEM_CHECK));
    view->Append(MakeItem(view, ID_VIEW_STATUS_BAR, "&Status Bar", wxITEM_CHECK));

    auto* help = new wxMenu;
    help->Append(MakeItem(help, ID_HELP_ONLINE, "Online Help (F1)  ..."));
    help->Append(MakeItem(help, ID_APP_ABOUT, "&About Velmora Professional...", wxITEM_NORMAL,
                          wxART_INFORMATION));

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    bar->Check(WxId(ID_VIEW_TOOLBAR), true);
    bar->Check(WxId(ID_VIEW_STATUS_BAR), true);

    // The frame's own table, so the keys work wherever the focus is inside the window. Windows
    // answers F1 with its own help message, which the help event serves; GTK sends none, so
    // there the key stands for the Help menu's item.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'N', WxId(ID_FILE_NEW)},
        {wxACCEL_CTRL, 'O', WxId(ID_FILE_OPEN)},
        {wxACCEL_CTRL, 'S', WxId(ID_FILE_SAVE)},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', WxId(ID_FILE_SAVE_AS)},
        {wxACCEL_CTRL, 'Q', WxId(ID_APP_EXIT)},
#ifndef __WXMSW__
        {wxACCEL_NORMAL, WXK_F1, WxId(ID_HELP_ONLINE)},
#endif
        {wxACCEL_CTRL, 'Z', WxId(ID_EDIT_UNDO)},
        {wxACCEL_CTRL, 'Y', WxId(ID_EDIT_REDO)},
        // The desktop's other Redo key; the menu names Ctrl+Y, the console's own.
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', WxId(ID_EDIT_REDO)},
        {wxACCEL_CTRL, 'F', WxId(ID_EDIT_FIND)},
        {wxACCEL_NORMAL, WXK_F3, WxId(ID_EDIT_FIND_NEXT)},
        {wxACCEL_SHIFT, WXK_F3, WxId(ID_EDIT_FIND_PREVIOUS)},
    };
    // Ins, F2, Del and Ctrl+C are the menu items' own keys only: the table would take them
    // before a text box that has the focus (the find bar's), which needs them for its text.
    SetAcceleratorTable(wxAcceleratorTable(std::size(keys), keys));
}

void CMainFrame::BuildToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    bar->SetToolBitmapSize(wxArtProvider::GetNativeDIPSizeHint(wxART_TOOLBAR));
    auto add = [bar](CommandId id, const wxArtID& art) {
        const CommandTexts texts = LoadCommandTexts(id);
        bar->AddTool(WxId(id), texts.tip, CommandImage(art, wxART_TOOLBAR), wxBitmapBundle(),
                     wxITEM_NORMAL, texts.tip, texts.prompt);
    };
    add(ID_FILE_NEW, wxART_NEW);
    add(ID_FILE_OPEN, wxART_FILE_OPEN);
    add(ID_FILE_SAVE, wxART_FILE_SAVE);
    bar->AddSeparator();
    add(ID_EDIT_UNDO, wxART_UNDO);
    add(ID_EDIT_REDO, wxART_REDO);
    bar->AddSeparator();
    add(ID_APP_ABOUT, wxART_INFORMATION);
    bar->Realize();
}

void CMainFrame::BuildStatusBar() {
    CreateStatusBar(1);
    SetStatusText(LoadString(IDS_READY));
}

void CMainFrame::BuildClientArea() {
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_3DSASH | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN);
    pane_ = new PaneContainer(splitter_, LoadString(IDS_CONFIGURATION_FILE));
    view_ = CreateMainView(pane_);
    pane_->SetClient(view_);
    findBar_ = new FindBar(pane_, *view_, [this](const wxString& text) {
        SetStatusText(text.empty() ? LoadString(IDS_READY) : text);
    });
    pane_->SetBottomBar(findBar_);
    view_->SetModifiedObserver([this] { ShowCaption(); });
    view_->SetSelectionObserver([this](int32_t app, int32_t movedFrom) {
        const int32_t count = view_->Document() ? view_->Document()->GetApplicationCount() : 0;
        const std::wstring text = SelectionStatusText(app, count, movedFrom);
        SetStatusText(text.empty() ? LoadString(IDS_READY) : wxString(text));
    });
    view_->SetDropTarget(new ConsoleFileDrop(
        *this, {[this](const std::wstring& path) { commands_->OpenFile(path); },
                [this](std::vector<std::wstring> folders, std::vector<std::wstring> files) {
                    AddExecutables(AddTarget(*this), std::move(folders), std::move(files));
                }}));
    emptyPane_ = new wxWindow(splitter_, wxID_ANY);
    emptyPane_->Hide();
    splitter_->Initialize(pane_);
}

void CMainFrame::ShowKeyStatus() {
    // The fingerprint follows the status line whole, however long a key location cut that line
    // and however narrow the window.
    pane_->SetTitle(CutToUtf16Units(KeyStatusText(keys_), kMaxPaneTitleUnits),
                    SigningKeyFingerprintText());
}

// The status line alone would leave an administrator wondering why the key they brought was
// not taken; a damaged or unreadable key file is named once, at start-up.
void CMainFrame::ReportUnusableKeys() {
    if (keys_.unusableKeys.empty() && keys_.unreadablePublicKeys.empty()) return;
    const auto listing = [](const wchar_t* heading, const std::vector<UnusableKeyFile>& files) {
        std::wstring text = heading;
        for (const UnusableKeyFile& file : files)
            text += L"\n" + platform::LocaleToWide(file.path) + L": " +
                    platform::LocaleToWide(file.reason);
        return text;
    };
    std::wstring text;
    if (!keys_.unreadablePublicKeys.empty())
        text = listing(L"These public key files could not be read:\n", keys_.unreadablePublicKeys);
    if (!keys_.unusableKeys.empty())
        text += (text.empty() ? L"" : L"\n\n") +
                listing(L"These private key files could not be used:\n", keys_.unusableKeys);
    if (!keys_.PrivateKeyFound) text += L"\n\n" + DefaultKeyConsequence();
    platform::ShowMessage(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// What working without the administrator's private key means, as it stands for these keys.
std::wstring CMainFrame::DefaultKeyConsequence() const {
    if (GetKeyState().publicKeyLength == 0)
        return L"The console signs and verifies with the default key pair.";
    return L"The console verifies with your public key (fingerprint " +
           platform::LocaleToWide(AdministratorKeyFingerprint()) +
           L") but signs with the default key, which workstations that hold your public key "
           L"refuse. A file signed with your key cannot be saved until you plug in the medium "
           L"that holds vm-private.key and restart the console.";
}

std::unique_ptr<DocumentCommands> CMainFrame::SetDocumentCommands(
    std::unique_ptr<DocumentCommands> commands) {
    std::swap(commands, commands_);
    return commands;
}

int CMainFrame::PageStripHeight(int pageAreaHeight, int barsHeight) {
    return std::clamp(kPageBottomStep - barsHeight, 0, std::max(0, pageAreaHeight));
}

int CMainFrame::BarsHeight() const {
    int height = 0;
    for (const wxWindow* bar :
         {static_cast<wxWindow*>(GetMenuBar()), static_cast<wxWindow*>(GetToolBar()),
          static_cast<wxWindow*>(GetStatusBar())})
        if (bar && bar->IsShown()) height += bar->GetSize().y;
    return height;
}

void CMainFrame::LayoutPage() {
    const wxSize area = GetClientSize();
    splitter_->SetSize(wxRect(wxPoint(0, 0), area));
    const int strip = PageStripHeight(area.y, BarsHeight());
    if (strip > splitter_->GetSashSize()) {
        if (splitter_->IsSplit())
            splitter_->SetSashPosition(area.y - strip);
        else
            splitter_->SplitHorizontally(pane_, emptyPane_, area.y - strip);
    } else if (splitter_->IsSplit()) {
        splitter_->Unsplit(emptyPane_);
    }
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    LayoutPage();
    event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // The close box, Alt+F4, File > Exit and a session's request all end here.
    if (event.CanVeto() && !commands_->QuerySaveChanges()) {
        event.Veto();
        return;
    }
    Destroy();
}

void CMainFrame::OnHyperlink(EngineHyperlinkEvent& event) {
    const HyperlinkNotification& link = event.Link();
    if (link.action == HYPERLINK_ACTIVATED &&
        platform::EqualsIgnoringAsciiCase(link.name, L"hlVel"))
        OpenInBrowser(wxString(link.target).utf8_string());
    event.SetInt(0);
}

void CMainFrame::OnDocumentCommand(wxCommandEvent& event) {
    switch (CommandOf(event.GetId())) {
        case ID_FILE_NEW:
            commands_->New();
            break;
        case ID_FILE_OPEN:
            commands_->Open();
            break;
        case ID_FILE_SAVE:
            commands_->Save();
            break;
        case ID_FILE_SAVE_AS:
            commands_->SaveAs();
            break;
        case ID_FILE_CHECK_CONFIGURATION:
            commands_->CheckConfiguration();
            break;
        case ID_FILE_COMPARE_WITH:
            commands_->CompareWith();
            break;
        case ID_FILE_HISTORY:
            commands_->ShowHistory();
            break;
        default:
            event.Skip();
    }
}

void CMainFrame::OnExit(wxCommandEvent&) { Close(); }

void CMainFrame::OnToggleToolBar(wxCommandEvent&) {
    toolBarVisible_ = !toolBarVisible_;
    GetToolBar()->Show(toolBarVisible_);
    GetMenuBar()->Check(WxId(ID_VIEW_TOOLBAR), toolBarVisible_);
    SendSizeEvent();
}

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
    wxStatusBar* bar = GetStatusBar();
    bar->Show(!bar->IsShown());
    GetMenuBar()->Check(WxId(ID_VIEW_STATUS_BAR), bar->IsShown());
    SendSizeEvent();
}

void CMainFrame::OnAbout(wxCommandEvent&) {
    CAboutDlg about(this);
    about.ShowModal();
}

void CMainFrame::OnUpdateViewItem(wxUpdateUIEvent& event) {
    event.Check(CommandOf(event.GetId()) == ID_VIEW_TOOLBAR ? toolBarVisible_
                                                            : GetStatusBar()->IsShown());
}

void CMainFrame::OnOnlineHelp(wxCommandEvent&) { OpenHelpPage(kHelpGettingStarted); }

void CMainFrame::OnHelp(wxHelpEvent&) { OpenHelpPage(kHelpGettingStarted); }

// ---- the Edit menu ----

void CMainFrame::OnEditCommand(wxCommandEvent& event) {
    switch (CommandOf(event.GetId())) {
        case ID_EDIT_UNDO:
            view_->Undo();
            break;
        case ID_EDIT_REDO:
            view_->Redo();
            break;
        case ID_EDIT_FIND:
            findBar_->Open();
            break;
        // With the bar closed, they open it: its text is searched again from the top.
        case ID_EDIT_FIND_NEXT:
            if (findBar_->IsShown())
                findBar_->FindNext();
            else
                findBar_->Open();
            break;
        case ID_EDIT_FIND_PREVIOUS:
            if (findBar_->IsShown())
                findBar_->FindPrevious();
            else
                findBar_->Open();
            break;
        default:
            event.Skip();
    }
}

void CMainFrame::OnUpdateEditItem(wxUpdateUIEvent& event) {
    const EditHistory& history = view_->History();
    auto named = [](const char* verb, EditAction action, const char* key) {
        static const char* const kNames[] = {"Add", "Edit", "Delete"};
        return wxString::Format("&%s %s\t%s", verb, kNames[static_cast<int>(action)], key);
    };
    switch (CommandOf(event.GetId())) {
        case ID_EDIT_UNDO:
            event.Enable(view_->Document() && history.CanUndo());
            // The menu says what would be undone; the toolbar keeps its short tip.
            if (event.GetEventObject() != GetToolBar())
                event.SetText(history.CanUndo() ? named("Undo", history.UndoAction(), "Ctrl+Z")
                                                : wxString("&Undo\tCtrl+Z"));
            break;
        case ID_EDIT_REDO:
            event.Enable(view_->Document() && history.CanRedo());
            if (event.GetEventObject() != GetToolBar())
                event.SetText(history.CanRedo() ? named("Redo", history.RedoAction(), "Ctrl+Y")
                                                : wxString("&Redo\tCtrl+Y"));
            break;
        default:  // finding needs a document
            event.Enable(view_->Document() != nullptr);
    }
}

void CMainFrame::ShowCaption() {
    if (view_->Document()) SetTitle(DocumentCaption(*view_));
}

void CMainFrame::OnAddFromFolder(wxCommandEvent&) { AddFromFolder(AddTarget(*this)); }

// ---- the selected application ----

// Add, Edit, Delete and Copy of the Edit menu, also the page's context menu.
void CMainFrame::AppendApplicationItems(wxMenu* menu) {
    menu->Append(MakeItem(menu, ID_EDIT_ADD_APPLICATION, "&Add Application...\tIns"));
    menu->Append(MakeItem(menu, ID_EDIT_EDIT_APPLICATION, "&Edit Application...\tF2"));
    menu->Append(MakeItem(menu, ID_EDIT_DELETE_APPLICATION, "&Delete Application\tDel"));
    menu->Append(MakeItem(menu, ID_EDIT_COPY, "&Copy\tCtrl+C", wxITEM_NORMAL, wxART_COPY));
}

void CMainFrame::OnApplicationCommand(wxCommandEvent& event) {
    using Copied = CHtmlConfigView::CopiedText;
    switch (CommandOf(event.GetId())) {
        case ID_EDIT_ADD_APPLICATION:
            view_->AddApplication();
            break;
        case ID_EDIT_EDIT_APPLICATION:
            view_->EditSelectedApplication();
            break;
        case ID_EDIT_DELETE_APPLICATION:
            view_->DeleteSelectedApplication();
            break;
        case ID_EDIT_COPY:
            CopyText(view_->SelectedText(Copied::RuleValue));
            break;
        case ID_EDIT_COPY_NAME:
            CopyText(view_->SelectedText(Copied::Name));
            break;
        case ID_EDIT_COPY_COMMAND_LINES:
            CopyText(view_->SelectedText(Copied::CommandLines));
            break;
        default:
            event.Skip();
    }
}

void CMainFrame::OnUpdateApplicationItem(wxUpdateUIEvent& event) {
    event.Enable(CommandOf(event.GetId()) == ID_EDIT_ADD_APPLICATION
                     ? view_->Document() != nullptr
                     : view_->SelectedApplication() > 0);
}

void CMainFrame::OnPageContextMenu(wxContextMenuEvent&) {
    if (!view_->Document()) return;
    wxMenu menu;
    AppendApplicationItems(&menu);
    menu.Append(MakeItem(&menu, ID_EDIT_COPY_NAME, "Copy &Name"));
    menu.Append(MakeItem(&menu, ID_EDIT_COPY_COMMAND_LINES, "Copy Command &Lines"));
    const bool selected = view_->SelectedApplication() > 0;
    for (const CommandId id : {ID_EDIT_EDIT_APPLICATION, ID_EDIT_DELETE_APPLICATION, ID_EDIT_COPY,
                               ID_EDIT_COPY_NAME, ID_EDIT_COPY_COMMAND_LINES})
        menu.Enable(WxId(id), selected);
    view_->PopupMenu(&menu);
}

void CMainFrame::OnHeaderContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(MakeItem(&menu, ID_VIEW_COPY_FINGERPRINT, "Copy &Fingerprint"));
    pane_->GetHeader()->PopupMenu(&menu);
}

void CMainFrame::OnCopyFingerprint(wxCommandEvent&) {
    CopyText(platform::LocaleToWide(SigningKeyFingerprint()));
}

void CMainFrame::CopyText(const std::wstring& text) {
    if (text.empty()) return;
    wxClipboardLocker clipboard;
    if (!!clipboard) wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
}
