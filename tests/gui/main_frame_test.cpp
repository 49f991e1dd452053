// The main window: menus, toolbar and keys reach their commands, the key status header, the
// bar toggles, the splash page's link and help, and the one closing path.
#include "app/main_frame.h"

#include <wx/artprov.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <map>

#include "app/close_request.h"
#include "app/command_ids.h"
#include "app/pane_container.h"
#include "dialogs/about_dlg.h"
#include "keys/administrator_key.h"
#include "platform/locale_text.h"
#include "tests/gui/gui_test_support.h"
#include "tests/keys/unusual_keys.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#include "ui/help.h"
#include "view/config_view.h"

namespace {

// The fingerprints of the embedded default pair and of the committed administrator's pair, as
// `velmora-cfg fingerprint` prints them.
const std::wstring kDefaultKeyFingerprint =
    L" [ fingerprint b2985530b92900fe1fbc5022f9a53d940625c2be4efc15e3dd512802ecdfda71 ]";
// The header suffix shown when the fixture's private key is installed, as FoundKeyTest checks.
const std::wstring kAdministratorKeyFingerprint =
    L" [ fingerprint c2f198b9ea46214aff81e92a34d6e40b11cb7a6a32e6c411e62d1cf6c0c1a44b ]";
// The header expected when key discovery finds no private key: the warning followed by the default
// pair's fingerprint suffix.
const std::wstring kNoKeyWarning =
    L" [ WARNING: Private Key not found. Using default key pair ]" + kDefaultKeyFingerprint;

// Counts the document commands the frame routes, and answers the close question.
class RecordingCommands final : public DocumentCommands {
public:
    // calls_ refers to the fixture's map, so installing a fresh commands object keeps the counts
    // already made. proceed is the answer every close question gets.
    explicit RecordingCommands(std::map<std::string, int>& calls, bool proceed = true)
        : calls_(calls), proceed_(proceed) {}
    void New() override { ++calls_["New"]; }
    void Open() override { ++calls_["Open"]; }
    void OpenFile(const std::wstring&) override { ++calls_["OpenFile"]; }
    void Save() override { ++calls_["Save"]; }
    void SaveAs() override { ++calls_["SaveAs"]; }
    void CheckConfiguration() override { ++calls_["CheckConfiguration"]; }
    void CompareWith() override { ++calls_["CompareWith"]; }
    void ShowHistory() override { ++calls_["ShowHistory"]; }
    // Counts each close question and answers it: true lets the close go on, false keeps the
    // window.
    bool QuerySaveChanges() override {
        ++calls_["QuerySaveChanges"];
        return proceed_;
    }

private:
    std::map<std::string, int>& calls_;
    bool proceed_;
};

// A key loader that leaves the record untouched, so the frame starts with no key found.
void NoKeys(KeyRecord&) {}

// Each test gets a shown frame with recording commands. frame_ is a weak reference that becomes
// null once wxWidgets destroys the window, which is how tests observe a close.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override { Open(NoKeys); }
    void TearDown() override {
        if (frame_) {
            // Commands that agree to close are installed first, so a refusing object a test left
            // behind cannot keep the window alive. Events are then pumped so the deferred
            // destruction ends before the next test.
            frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_));
            frame_->Destroy();
        }
        PumpEvents();
    }

    // Replaces any current frame with one built from the given key loader. Pumping events at the
    // end lets a start-up message appear within this call, which the start-up message test relies
    // on when it wraps Open in wxTEST_DIALOG.
    void Open(const CMainFrame::KeyLoader& loader) {
        if (frame_) frame_->Destroy();
        frame_ = new CMainFrame(loader);
        frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_));
        frame_->Show();
        PumpEvents();
    }

    // Sends a menu event with the command's id straight to the frame, the path a menu pick takes,
    // without opening any menu.
    void Command(CommandId id) {
        wxCommandEvent event(wxEVT_MENU, WxId(id));
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
    }

    // The pane's title is the key status header the key tests compare.
    std::wstring Header() const { return frame_->Pane().GetTitle().ToStdWstring(); }

    wxWeakRef<CMainFrame> frame_;
    std::map<std::string, int> calls_;
};

// One expected menu item: its label with any accelerator after a tab, its status prompt, and
// whether it starts disabled.
struct MenuEntry {
    CommandId id;
    const char* text;
    const char* prompt;
    bool needsDocument = false;  // disabled before the first New or Open
};

TEST_F(MainFrameTest, MenusCarryTheConsolesTextsAndPrompts) {
    const MenuEntry entries[] = {
        {ID_FILE_NEW, "&New\tCtrl+N", "Create a new document"},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing document"},
        {ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active document"},
        {ID_FILE_SAVE_AS, "Save &As...\tShift+Ctrl+S", "Save the active document with a new name"},
        {ID_FILE_CHECK_CONFIGURATION, "Check &Configuration",
         "Check the configuration for mistakes before it goes out"},
        {ID_FILE_COMPARE_WITH, "Compare &With...",
         "Show what changed from another configuration file"},
        {ID_FILE_HISTORY, "&History...",
         "Show the versions of this file that saves replaced, to compare or restore one"},
        {ID_APP_EXIT, "E&xit	Ctrl+Q", "Quit the application; prompts to save documents"},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last change of the applications", true},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y", "Redo the change last undone", true},
        {ID_EDIT_FIND, "&Find...\tCtrl+F",
         "Find an application by its name, rule value or command lines", true},
        {ID_EDIT_FIND_NEXT, "Find &Next\tF3", "Find the next application that matches", true},
        {ID_EDIT_FIND_PREVIOUS, "Find &Previous\tShift+F3",
         "Find the previous application that matches", true},
        {ID_EDIT_ADD_FROM_FOLDER, "Add from &Folder...",
         "Add a hash rule for each executable in a folder"},
        {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar"},
        {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar"},
        {ID_HELP_ONLINE, "Online Help (F1)  ...", "Open the browser and show the user guide."},
        {ID_APP_ABOUT, "&About Velmora Professional...",
         "Display program information, version number and copyright"},
    };
    // Exactly four top-level menus, in this order.
    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&View");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Help");
    // Running the update-UI handlers first makes each item's enabled state reflect that no
    // document is open yet.
    bar->UpdateMenus();
    for (const MenuEntry& entry : entries) {
        SCOPED_TRACE(entry.text);
        // FindItem searches every menu by id, so the entries need not say which menu holds them.
        wxMenuItem* item = bar->FindItem(WxId(entry.id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), entry.text);
        EXPECT_EQ(item->GetHelp(), entry.prompt);
        EXPECT_EQ(item->IsEnabled(), !entry.needsDocument);
    }
    const wxMenuItemList& file = bar->GetMenu(0)->GetMenuItems();
    // Only the positions after the first four items are checked by id: a separator, three file
    // commands, a second separator and Exit, ten items in all.
    ASSERT_EQ(file.size(), 10u);
    EXPECT_TRUE(file[4]->IsSeparator());
    EXPECT_EQ(file[5]->GetId(), WxId(ID_FILE_CHECK_CONFIGURATION));
    EXPECT_EQ(file[6]->GetId(), WxId(ID_FILE_COMPARE_WITH));
    EXPECT_EQ(file[7]->GetId(), WxId(ID_FILE_HISTORY));
    EXPECT_TRUE(file[8]->IsSeparator());
    EXPECT_EQ(file[9]->GetId(), WxId(ID_APP_EXIT));
    EXPECT_EQ(frame_->GetTitle(), "Velmora Professional");
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(), "Ready");
}

TEST_F(MainFrameTest, ToolbarHoldsNewOpenSaveUndoRedoAndAboutWithTipsAndPrompts) {
    wxToolBar* bar = frame_->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Eight positions in all, two of them separators.
    ASSERT_EQ(bar->GetToolsCount(), 8u);
    const struct {
        int id;
        const char* tip;
        const char* prompt;
        wxArtID art;
    } tools[] = {
        {WxId(ID_FILE_NEW), "New", "Create a new document", wxART_NEW},
        {WxId(ID_FILE_OPEN), "Open", "Open an existing document", wxART_FILE_OPEN},
        {WxId(ID_FILE_SAVE), "Save", "Save the active document", wxART_FILE_SAVE},
        {wxID_SEPARATOR, "", "", ""},
        {WxId(ID_EDIT_UNDO), "Undo", "Undo the last change of the applications", wxART_UNDO},
        {WxId(ID_EDIT_REDO), "Redo", "Redo the change last undone", wxART_REDO},
        {wxID_SEPARATOR, "", "", ""},
        {WxId(ID_APP_ABOUT), "About", "Display program information, version number and copyright",
         wxART_INFORMATION},
    };
    for (size_t i = 0; i < std::size(tools); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(tool, nullptr);
        // Separator rows carry wxID_SEPARATOR and empty fields, and only their separator flag is
        // checked.
        if (tools[i].id == wxID_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(tool->GetShortHelp(), tools[i].tip);
        EXPECT_EQ(tool->GetLongHelp(), tools[i].prompt);
        // The desktop theme's standard art, at the theme's toolbar size.
        const wxSize size = wxArtProvider::GetNativeDIPSizeHint(wxART_TOOLBAR);
        const wxImage shown = tool->GetNormalBitmap().ConvertToImage();
        // The theme's bitmap for the same art id at the same size, to compare pixel for pixel.
        const wxImage standard = wxArtProvider::GetBitmapBundle(tools[i].art, wxART_TOOLBAR, size)
                                     .GetBitmap(size)
                                     .ConvertToImage();
        ASSERT_TRUE(shown.IsOk() && standard.IsOk()) << tools[i].tip;
        EXPECT_EQ(shown.GetSize(), size) << tools[i].tip;
        // Compares RGB data, three bytes per pixel: a 24x24 icon is 1728 bytes. The size test
        // comes first so equal never reads past a smaller buffer; alpha, which wxImage holds
        // apart, is not compared.
        EXPECT_TRUE(
            shown.GetSize() == standard.GetSize() &&
            std::equal(shown.GetData(), shown.GetData() + size.x * size.y * 3, standard.GetData()))
            << tools[i].tip;
    }
}

TEST_F(MainFrameTest, MenuAndToolbarCommandsReachTheDocumentCommands) {
    // Each command goes through Command once, and each must reach its DocumentCommands method
    // exactly once.
    Command(ID_FILE_NEW);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_SAVE);
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CHECK_CONFIGURATION);
    Command(ID_FILE_COMPARE_WITH);
    Command(ID_FILE_HISTORY);
    EXPECT_EQ(calls_, (std::map<std::string, int>{{"New", 1},
                                                  {"Open", 1},
                                                  {"Save", 1},
                                                  {"SaveAs", 1},
                                                  {"CheckConfiguration", 1},
                                                  {"CompareWith", 1},
                                                  {"ShowHistory", 1}}));

    // A toolbar click is a tool event from the toolbar, which climbs to the frame.
    for (const CommandId id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE}) {
        // Processing starts at the toolbar, so the frame only gets the event by propagation. Only
        // the three commands sent here rise to two.
        wxCommandEvent click(wxEVT_TOOL, WxId(id));
        click.SetEventObject(frame_->GetToolBar());
        frame_->GetToolBar()->ProcessWindowEvent(click);
    }
    EXPECT_EQ(calls_, (std::map<std::string, int>{{"New", 2},
                                                  {"Open", 2},
                                                  {"Save", 2},
                                                  {"SaveAs", 1},
                                                  {"CheckConfiguration", 1},
                                                  {"CompareWith", 1},
                                                  {"ShowHistory", 1}}));
}

TEST_F(MainFrameTest, AcceleratorsWorkWhileThePageHasTheFocus) {
    // Collects the addresses the help command opens, so F1 can be checked without a browser.
    CapturedUrls urls;
    frame_->Raise();
    frame_->View().SetFocus();
    wxUIActionSimulator keys;
    // Without a window manager the keyboard follows the pointer.
    keys.MouseMove(frame_->View().GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents();
    // The first key is awaited on its own, to confirm that key input reaches the window before the
    // rest are sent.
    keys.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return calls_["New"] > 0; }));
    keys.Char('o', wxMOD_CONTROL);
    keys.Char('s', wxMOD_CONTROL);
    keys.Char('s', wxMOD_CONTROL | wxMOD_SHIFT);
    // F1 is sent while the page has the focus, like the other keys.
    keys.Char(WXK_F1);
    ASSERT_TRUE(PumpUntil([&] { return calls_["SaveAs"] > 0 && !urls.Urls().empty(); }));
    // The extra pump gives any duplicate delivery time to arrive before the counts are compared.
    PumpEvents();
    EXPECT_EQ(calls_,
              (std::map<std::string, int>{{"New", 1}, {"Open", 1}, {"Save", 1}, {"SaveAs", 1}}))
        << "each key gives its command exactly once";
    EXPECT_EQ(urls.Urls(), std::vector<std::string>{HelpAddress("#Getting_Started_")});
}

// Ctrl+Q is File > Exit: it asks the close question, and an answer to stay keeps the window.
TEST_F(MainFrameTest, CtrlQQuitsThroughTheCloseQuestion) {
    // Refusing commands: the first Ctrl+Q must ask once and leave the window standing.
    frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_, /*proceed=*/false));
    frame_->Raise();
    frame_->View().SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(frame_->View().GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents();
    keys.Char('q', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return calls_["QuerySaveChanges"] > 0; }));
    PumpEvents();
    ASSERT_TRUE(frame_);
    EXPECT_EQ(calls_["QuerySaveChanges"], 1);

    // Agreeing commands: the second Ctrl+Q asks again and the window is destroyed, which nulls
    // frame_.
    frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_, /*proceed=*/true));
    keys.Char('q', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !frame_; })) << "the window is closed";
    EXPECT_EQ(calls_["QuerySaveChanges"], 2);
}

// Small enough for a small screen, never so small that the header and the page are lost.
TEST_F(MainFrameTest, TheWindowKeepsAUsableMinimumSize) {
    // The minimum is given in DIPs, so it scales with the display.
    const wxSize minimum = frame_->GetMinClientSize();
    EXPECT_GE(minimum.x, frame_->FromDIP(400));
    EXPECT_GE(minimum.y, frame_->FromDIP(300));
    // A request for 120x80 must be held at the minimum, and the page must keep a height within it.
    frame_->SetClientSize(wxSize(120, 80));
    PumpEvents();
    const wxSize shown = frame_->GetClientSize();
    EXPECT_GE(shown.x, minimum.x);
    EXPECT_GE(shown.y, minimum.y);
    EXPECT_GT(frame_->View().GetClientSize().y, 0) << "the page keeps a height";
}

TEST_F(MainFrameTest, OnlineHelpOpensTheGettingStartedPage) {
    CapturedUrls urls;
    // The menu command and a wxEVT_HELP event sent to the frame must each open the getting-started
    // page, so two identical addresses are recorded.
    Command(ID_HELP_ONLINE);
    wxHelpEvent help(wxEVT_HELP, frame_->GetId());
    frame_->ProcessWindowEvent(help);
    EXPECT_EQ(urls.Urls(), std::vector<std::string>(2, HelpAddress(kHelpGettingStarted)));
}

// Checks that the about box is parented to the frame, then closes it with OK.
class ExpectAboutBox : public wxExpectModalBase<CAboutDlg, ExpectAboutBox> {
public:
    explicit ExpectAboutBox(wxWindow* owner) : owner_(owner) {}

protected:
    int OnInvoked(CAboutDlg* about) const override {
        EXPECT_EQ(about->GetParent(), owner_);
        return wxID_OK;
    }

private:
    wxWindow* owner_;
};

TEST_F(MainFrameTest, AboutOpensTheAboutBoxOverTheWindow) {
    wxTEST_DIALOG(Command(ID_APP_ABOUT), ExpectAboutBox(frame_));
}

TEST_F(MainFrameTest, EveryCloseAsksOnceAndAnAnswerToStayKeepsTheWindow) {
    frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_, /*proceed=*/false));
    // Close and Exit each ask once, so two questions are counted, and refusing both leaves the
    // window not even marked for deletion.
    frame_->Close();  // the close box and Alt+F4 arrive as this close request
    Command(ID_APP_EXIT);
    PumpEvents();
    ASSERT_TRUE(frame_);
    EXPECT_FALSE(frame_->IsBeingDeleted());
    EXPECT_EQ(calls_["QuerySaveChanges"], 2);

    frame_->SetDocumentCommands(std::make_unique<RecordingCommands>(calls_, /*proceed=*/true));
    // With agreeing commands the third question lets Exit destroy the window.
    Command(ID_APP_EXIT);
    EXPECT_EQ(calls_["QuerySaveChanges"], 3);
    EXPECT_TRUE(PumpUntil([&] { return !frame_; })) << "the window is destroyed";
}

TEST_F(MainFrameTest, ACloseFromOutsideCancelsAModalDialogFirstThenClosesTheWindow) {
    // A session ending or `kill` while the rule editor is open: the dialog, which lives on
    // its opener's stack, ends before the window that owns it goes.
    int answer = wxID_NONE;
    {
        // The dialog lives in its own block, so it is destroyed before the frame's closing is
        // awaited.
        wxDialog dialog(frame_, wxID_ANY, "modal");
        // CallAfter queues the close request, so it runs inside the dialog's modal loop.
        frame_->CallAfter([] { RequestMainWindowClose(); });
        answer = dialog.ShowModal();  // a real modal loop: no test hook is registered here
        EXPECT_TRUE(frame_) << "the window stays while the dialog's loop runs";
    }
    // The request ends the dialog as cancelled, and only then does the frame close, asking the
    // close question once.
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_TRUE(PumpUntil([&] { return !frame_; })) << "the window is closed afterwards";
    EXPECT_EQ(calls_["QuerySaveChanges"], 1);
}

TEST_F(MainFrameTest, ToggleTheToolbarAndStatusBarWithTheirCheckMarks) {
    wxMenuBar* menu = frame_->GetMenuBar();
    // Both bars start shown, with their check marks set.
    EXPECT_TRUE(menu->IsChecked(WxId(ID_VIEW_TOOLBAR)));
    EXPECT_TRUE(menu->IsChecked(WxId(ID_VIEW_STATUS_BAR)));

    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame_->GetToolBar()->IsShown());
    EXPECT_FALSE(menu->IsChecked(WxId(ID_VIEW_TOOLBAR)));
    EXPECT_TRUE(menu->IsShown()) << "the menu row never goes";
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame_->GetToolBar()->IsShown());
    EXPECT_TRUE(menu->IsChecked(WxId(ID_VIEW_TOOLBAR)));

    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame_->GetStatusBar()->IsShown());
    EXPECT_FALSE(menu->IsChecked(WxId(ID_VIEW_STATUS_BAR)));
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame_->GetStatusBar()->IsShown());
    EXPECT_TRUE(menu->IsChecked(WxId(ID_VIEW_STATUS_BAR)));

    // The check marks also follow the state when the menu is updated for display.
    Command(ID_VIEW_TOOLBAR);
    // Updating the UI sets the check marks from each bar's actual visibility, not only from the
    // toggle commands.
    frame_->UpdateWindowUI();
    EXPECT_FALSE(menu->IsChecked(WxId(ID_VIEW_TOOLBAR)));
    EXPECT_TRUE(menu->IsChecked(WxId(ID_VIEW_STATUS_BAR)));
}

TEST_F(MainFrameTest, ThePageEndsSeventyPixelsAboveTheBottomOfTheWholeClientArea) {
    struct Case {
        int area, bars, strip;
    } cases[] = {{500, 90, 0}, {500, 70, 0}, {500, 51, 19}, {500, 0, 70}, {40, 0, 40}, {0, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::PageStripHeight(c.area, c.bars), c.strip) << c.area << " " << c.bars;

    // The height of the menu bar plus the status bar, plus the toolbar while it is shown.
    auto barsHeight = [&] {
        int height = frame_->GetMenuBar()->GetSize().y + frame_->GetStatusBar()->GetSize().y;
        if (frame_->GetToolBar()->IsShown()) height += frame_->GetToolBar()->GetSize().y;
        return height;
    };
    // The splitter fills the client height. A strip taller than the sash splits it and leaves the
    // pane the area minus the strip; otherwise the splitter is unsplit and the pane takes the
    // whole area.
    auto expectLayout = [&] {
        const int area = frame_->GetClientSize().y;
        const int strip = CMainFrame::PageStripHeight(area, barsHeight());
        wxSplitterWindow& splitter = frame_->Splitter();
        EXPECT_EQ(splitter.GetSize().y, area);
        if (strip > splitter.GetSashSize()) {
            ASSERT_TRUE(splitter.IsSplit());
            EXPECT_EQ(frame_->Pane().GetSize().y, area - strip);
        } else {
            EXPECT_FALSE(splitter.IsSplit());
            EXPECT_EQ(frame_->Pane().GetSize().y, area);
        }
    };
    // The layout is checked with the toolbar shown, hidden, then shown again.
    expectLayout();
    Command(ID_VIEW_TOOLBAR);
    PumpEvents();
    expectLayout();
    Command(ID_VIEW_TOOLBAR);
    PumpEvents();
    expectLayout();
}

TEST_F(MainFrameTest, WithoutAPrivateKeyTheHeaderWarns) {
    // Only key discovery's own answer counts: nothing else may make the frame claim a key.
    EXPECT_FALSE(frame_->Keys().PrivateKeyFound);
    // With no key found, the header carries the not-found warning and the default fingerprint.
    EXPECT_EQ(Header(), kNoKeyWarning);
}

TEST_F(MainFrameTest, AKeyFileThatCannotBeUsedIsNamedAndTheDefaultPairTakesOver) {
    // Key discovery as at start-up, over a folder holding a private key with a damaged modulus.
    const testing_support::TempDir dir;
    // The trailing slash matters, because file paths are built by appending the file name to this
    // string.
    const std::string directory = (dir / "program").string() + "/";
    std::filesystem::create_directories(directory);
    // The fixture key with one modulus bit changed, so the file is present but unusable.
    testing_support::WriteFileBytes(directory + "vm-private.key",
                                    unusual_keys::WithModulusBitFlipped(1));
    testing_support::ScriptedMessages messages;
    // The loader fills in the administrator's public key before discovery. LoadKeys then searches
    // the program folder and a mount-table path in the temporary folder that is never created.
    Open([&](KeyRecord& record) {
        const std::string publicKey = key_fixtures::Read("rsa2048-public.der");
        record.PublicKeyPresent = true;
        record.publicKey.assign(publicKey.begin(), publicKey.end());
        LoadKeys(record, {directory, (dir / "no-mount-table").string(), "", ""});
    });
    // Damaged, not "not found"; and while the administrator's public key is in use the console
    // verifies with it, so the message does not say it verifies with the default key.
    EXPECT_EQ(Header(), L" [ WARNING: Private Key damaged. Using default key pair ]" +
                            kDefaultKeyFingerprint);
    // Exactly one start-up message, naming the file and its reason, then how signing and verifying
    // proceed.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              L"These private key files could not be used:\n\n" +
                  platform::LocaleToWide(directory) +
                  L"vm-private.key: a damaged private key: its numbers do not make an RSA key"
                  L"\n\nThe console verifies with your public key (fingerprint "
                  L"c2f198b9ea46214aff81e92a34d6e40b11cb7a6a32e6c411e62d1cf6c0c1a44b) but signs "
                  L"with the default key, which workstations that hold your public key refuse. A "
                  L"file signed with your key cannot be saved until you plug in the medium that "
                  L"holds vm-private.key and restart the console.");
}

// The start-up message stands over the main window, once the window is there, rather than alone
// on the screen before it.
TEST_F(MainFrameTest, TheStartUpMessageIsShownOverTheMainWindow) {
    const testing_support::TempDir dir;
    const std::string directory = (dir / "program").string() + "/";
    std::filesystem::create_directories(directory);
    // A few text bytes, not a key, so discovery reports a problem and shows a message while the
    // frame is built.
    testing_support::WriteFileBytes(directory + "vm-private.key", "damaged");
    wxWindow* owner = nullptr;
    bool windowShown = false;
    // Records the message's parent and whether the frame was already shown when the message
    // appeared.
    const auto note = [&](MessageBoxDialog& dialog) {
        owner = dialog.GetParent();
        windowShown = frame_ && frame_->IsShown();
        return wxID_OK;
    };
    wxTEST_DIALOG(Open([&](KeyRecord& record) {
                      LoadKeys(record, {directory, (dir / "no-mount-table").string(), "", ""});
                  }),
                  ExpectMessageBox(note));
    EXPECT_TRUE(windowShown);
    // The message box must be parented to the frame just built.
    EXPECT_EQ(owner, frame_.get());
}

// Key files that are there but cannot be read (directories in their place, which stop root
// too) are named with the reason, the public key's among them; none is taken for a missing key.
TEST_F(MainFrameTest, KeyFilesThatCannotBeReadAreNamedWithTheReason) {
    const testing_support::TempDir dir;
    const std::string directory = (dir / "program").string() + "/";
    // Directories stand where both key files are expected, so both are present but cannot be read.
    std::filesystem::create_directories(directory + "vm-public.key");
    std::filesystem::create_directories(directory + "vm-private.key");
    testing_support::ScriptedMessages messages;
    Open([&](KeyRecord& record) {
        LoadAdministratorPublicKey(record, directory, (dir / "etc").string() + "/");
        LoadKeys(record, {directory, (dir / "no-mount-table").string(), "", ""});
    });
    EXPECT_EQ(Header(), L" [ WARNING: Private Key unreadable. Using default key pair ]" +
                            kDefaultKeyFingerprint);
    const std::wstring folder = platform::LocaleToWide(directory);
    // One message holds both sections, the public key's first, then a closing line on the default
    // pair.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::wstring>{
                  L"These public key files could not be read:\n\n" + folder +
                  L"vm-public.key: cannot be read: it is a directory\n\n"
                  L"These private key files could not be used:\n\n" +
                  folder +
                  L"vm-private.key: cannot be read: it is a directory"
                  L"\n\nThe console signs and verifies with the default key pair."});
}

// The loader marks the private key found and installs the fixture pair at the given location.
// keys_ is a member, so that state lasts for the whole test.
class FoundKeyTest : public MainFrameTest {
protected:
    void OpenWithKeyOn(const std::string& location) {
        Open([this, location](KeyRecord& record) {
            record.PrivateKeyFound = true;
            keys_.Install(key_fixtures::Read("rsa2048-private.der"),
                          key_fixtures::Read("rsa2048-public.der"), location);
        });
    }
    testing_support::KeyStateFixture keys_;
};

TEST_F(FoundKeyTest, TheHeaderNamesWhereThePrivateKeyWasFound) {
    OpenWithKeyOn("/media/admin/KEYS/");
    // The header names the location, then the administrator's fingerprint suffix.
    EXPECT_EQ(Header(),
              L" [ using private key found on /media/admin/KEYS/ ]" + kAdministratorKeyFingerprint);
}

TEST_F(FoundKeyTest, ALongKeyLocationIsCutAtSeventyNineCharactersButNotTheFingerprint) {
    const std::string location = "/media/admin/" + std::string(100, 'k') + "/";
    OpenWithKeyOn(location);
    const std::wstring full =
        L" [ using private key found on " + std::wstring(location.begin(), location.end()) + L" ]";
    // The prefix " [ using private key found on " is 30 characters, so 79 keeps 49 characters of
    // the location ("/media/admin/" and 36 k's) and drops the closing bracket. The fingerprint
    // suffix is always appended whole.
    EXPECT_EQ(Header(), full.substr(0, 79) + kAdministratorKeyFingerprint);
}

TEST_F(MainFrameTest, TheSplashPageIsShownAndItsLinkOpensTheHelpHomePage) {
    CHtmLayoutWindowEx& view = frame_->View();
    const wxString text = view.ToText();
    EXPECT_TRUE(text.Contains("Velmora Administrative Console.")) << text;
    EXPECT_TRUE(text.Contains("Click on File->New to get started!")) << text;

    CapturedUrls urls;
    view.Update();
    // Lays out the page, then takes the first cell that carries a link.
    const wxHtmlCell* link = FindCell(view.GetInternalRepresentation(), [](const wxHtmlCell& cell) {
        return cell.GetLink() != nullptr;
    });
    ASSERT_NE(link, nullptr);
    // A point 3 pixels into the link at half its height, turned from page into scrolled window
    // coordinates, then into screen coordinates for the simulated click.
    const wxPoint at =
        view.CalcScrolledPosition(link->GetAbsPos()) + wxPoint(3, link->GetHeight() / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(view.ClientToScreen(at));
    PumpEvents();
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !urls.Urls().empty(); }));
    // The click must open the help home page, exactly once.
    EXPECT_EQ(urls.Urls(), std::vector<std::string>{HelpHomeAddress()});
}

TEST_F(MainFrameTest, OnlyTheSplashLinkFollowedOpensItsTarget) {
    CapturedUrls urls;
    auto notify = [&](const wchar_t* name, int action) {
        HyperlinkNotification link;
        link.name = name;
        link.target = std::wstring(L"file:///") + name;
        link.action = action;
        return frame_->View().OnHyperlink(link);
    };
    EXPECT_EQ(notify(L"other", HYPERLINK_ACTIVATED), 0);
    EXPECT_EQ(notify(L"hlVel", 1), 0);
    EXPECT_EQ(notify(L"HLVEL", HYPERLINK_ACTIVATED), 0);
    // Every call returns 0, and the recorded list shows that only the third call opened its
    // target.
    EXPECT_EQ(urls.Urls(), std::vector<std::string>{"file:///HLVEL"});
}

}  // namespace
