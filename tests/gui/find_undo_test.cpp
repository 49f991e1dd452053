// Find and undo in the main window: the find bar searches a large document as it is typed and
// moves through the matches both ways with wrap-around, saying where it is in the status bar and
// marking the match on the page; undo and redo of Add, Edit and Delete bring the document, its
// modified flag and the caption back, to the saved state and away from it.
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "app/find_bar.h"
#include "app/main_frame.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"
#include "view/application_table.h"
#include "view/config_view.h"

namespace {

const wxColour kMarkedName(0xFF, 0xE8, 0x80);
const wxColour kPlainName(0xEE, 0xF2, 0xF7);
const char kCaption[] = "Velmora Professional : ";

class FindUndoTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new CMainFrame([](KeyRecord&) {});
        frame_->Show();
        View().SetRuleEditor([this](CRule& rule) {
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(nextPath_);
            rule.EncodePath();
            return wxID_OK;
        });
        PumpEvents();
        View().NewDocument();
    }
    void TearDown() override {
        View().SetModified(false);
        frame_->Destroy();
        PumpEvents();
    }

    CHtmlConfigView& View() { return frame_->View(); }
    CConfigManager& Document() { return *View().Document(); }
    void Command(CommandId id) {
        wxCommandEvent event(wxEVT_MENU, WxId(id));
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
        PumpEvents();
    }
    wxString Status() { return frame_->GetStatusBar()->GetStatusText(); }
    std::string Name(int32_t app) {
        std::string name;
        Document().GetAppName(app, name);
        return name;
    }
    // Applications C:\Tools\app<i>.exe, every 500th C:\Games\Chess<i>\chess.exe.
    void AddApplications(int count) {
        for (int app = 1; app <= count; ++app) {
            CRule rule;
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(app % 500 == 0
                             ? L"C:\\Games\\Chess" + std::to_wstring(app) + L"\\chess.exe"
                             : L"C:\\Tools\\app" + std::to_wstring(app) + L".exe");
            rule.EncodePath();
            ASSERT_TRUE(Document().AddApplication(rule));
        }
        View().RefreshPage();
        PumpEvents();
    }
    bool InView(int32_t app) {
        const wxRect block = View().Table()->BlockRect(app);
        const int top = View().CalcUnscrolledPosition(wxPoint(0, 0)).y;
        return block.y >= top && block.GetBottom() < top + View().GetClientSize().y;
    }
    // The colour of the name row of app's block, as the table draws it.
    wxColour NameRowColour(int32_t app) {
        const wxRect block = View().Table()->BlockRect(app);
        for (const ShownRow& row : View().Table()->RowsBetween(block.y, block.GetBottom())) {
            if (row.app != app || row.row.kind != PageRowKind::Name) continue;
            const wxImage image = RenderPage(View(), row.rect);
            return wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3));
        }
        return wxNullColour;
    }
    wxString MenuLabel(CommandId id) {
        frame_->GetMenuBar()->UpdateMenus();
        return frame_->GetMenuBar()->FindItem(WxId(id))->GetItemLabelText();
    }
    bool MenuEnabled(CommandId id) {
        frame_->GetMenuBar()->UpdateMenus();
        return frame_->GetMenuBar()->IsEnabled(WxId(id));
    }
    std::vector<std::string> Pairs() { return testing_support::PairLines(Document().Pairs()); }

    wxWeakRef<CMainFrame> frame_;
    std::wstring nextPath_ = L"C:\\Added\\new.exe";
};

}  // namespace

TEST_F(FindUndoTest, FindGoesBothWaysWithWrapAroundThroughALargeDocument) {
    AddApplications(3000);
    Command(ID_EDIT_FIND);
    ASSERT_TRUE(frame_->Finder().IsShown());
    wxTextCtrl& text = frame_->Finder().Text();
    text.SetValue("CHESS");  // as typed: each change searches
    PumpEvents();
    EXPECT_EQ(Status(), "1 of 6");
    EXPECT_EQ(View().MarkedApplication(), 500);
    EXPECT_TRUE(InView(500));
    EXPECT_EQ(NameRowColour(500), kMarkedName);
    EXPECT_EQ(NameRowColour(501), kPlainName);

    struct Step {
        CommandId command;
        int32_t app;
        const char* status;
    } steps[] = {
        {ID_EDIT_FIND_NEXT, 1000, "2 of 6"},
        {ID_EDIT_FIND_PREVIOUS, 500, "1 of 6"},
        {ID_EDIT_FIND_PREVIOUS, 3000, "6 of 6 (continued from the bottom)"},
        {ID_EDIT_FIND_NEXT, 500, "1 of 6 (continued from the top)"},
        {ID_EDIT_FIND_NEXT, 1000, "2 of 6"},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(View().MarkedApplication(), step.app) << step.status;
        EXPECT_EQ(Status(), step.status);
        EXPECT_TRUE(InView(step.app)) << step.status;
    }
    EXPECT_EQ(NameRowColour(500), kPlainName);
    EXPECT_EQ(NameRowColour(1000), kMarkedName);

    // Enter in the field is Next; typing on narrows and keeps the match while it matches.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, text.GetId());
    enter.SetEventObject(&text);
    text.ProcessWindowEvent(enter);
    EXPECT_EQ(Status(), "3 of 6");
    text.SetValue("chess2");
    PumpEvents();
    EXPECT_EQ(Status(), "1 of 2");
    EXPECT_EQ(View().MarkedApplication(), 2000);
    text.SetValue("chess2x");
    PumpEvents();
    EXPECT_EQ(Status(), "No match");
    EXPECT_EQ(View().MarkedApplication(), 0);

    // Esc closes the bar and takes the mark away.
    text.SetValue("chess");
    PumpEvents();
    ASSERT_NE(View().MarkedApplication(), 0);
    wxKeyEvent escape(wxEVT_CHAR_HOOK);  // as the bar sees Esc typed in its field
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&text);
    frame_->Finder().GetEventHandler()->ProcessEvent(escape);
    PumpEvents();
    EXPECT_FALSE(frame_->Finder().IsShown());
    EXPECT_EQ(View().MarkedApplication(), 0);
    EXPECT_EQ(View().Table()->MarkedApplication(), 0);
    EXPECT_EQ(Status(), "Ready");
}

// The keys themselves: Ctrl+F opens the bar wherever the focus is, Esc in its field closes it.
TEST_F(FindUndoTest, CtrlFOpensTheBarAndEscClosesIt) {
    AddApplications(10);
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return frame_->Finder().IsShown(); }));
    frame_->Finder().Text().SetFocus();
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !frame_->Finder().IsShown(); }));
}

// Ctrl+Z undoes; Ctrl+Y and the desktop's Shift+Ctrl+Z both redo, each once per press.
TEST_F(FindUndoTest, CtrlZUndoesAndBothCtrlYAndShiftCtrlZRedo) {
    AddApplications(2);
    ASSERT_TRUE(View().AddApplication());
    PumpEvents();
    frame_->Raise();
    View().SetFocus();
    wxUIActionSimulator keys;
    // Without a window manager the keyboard follows the pointer.
    keys.MouseMove(View().GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents();
    const auto count = [this] { return Document().GetApplicationCount(); };
    const struct {
        int key;
        int modifiers;
        int32_t applications;  // afterwards
    } presses[] = {
        {'z', wxMOD_CONTROL, 2},
        {'z', wxMOD_CONTROL | wxMOD_SHIFT, 3},
        {'z', wxMOD_CONTROL, 2},
        {'y', wxMOD_CONTROL, 3},
    };
    for (const auto& press : presses) {
        keys.Char(press.key, press.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return count() == press.applications; }))
            << static_cast<char>(press.key) << " with modifiers " << press.modifiers;
    }
    PumpEvents();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(Name(3), "C:\\Added\\new.exe");
}

TEST_F(FindUndoTest, FindsStoredAndShownPathsAndAChangeOfTheDocumentTakesTheMarkAway) {
    AddApplications(10);
    nextPath_ = L"%ProgramFiles%\\Editor\\edit.exe";  // stored as *p\Editor\edit.exe
    ASSERT_TRUE(View().AddApplication());
    PumpEvents();
    Command(ID_EDIT_FIND);
    for (const char* text : {"%programfiles%\\editor", "*P\\EDITOR"}) {
        frame_->Finder().Text().SetValue(text);
        PumpEvents();
        EXPECT_EQ(Status(), "1 of 1") << text;
        EXPECT_EQ(View().MarkedApplication(), 11) << text;
    }
    wxTEST_DIALOG(View().DeleteApplication(1),
                  ExpectMessage("Do you really want to delete C:\\Tools\\app1.exe ?", wxID_YES));
    PumpEvents();
    EXPECT_EQ(View().MarkedApplication(), 0);
    EXPECT_EQ(View().Table()->MarkedApplication(), 0);
    Command(ID_EDIT_FIND_NEXT);  // searched again in the changed document
    EXPECT_EQ(View().MarkedApplication(), 10);
    EXPECT_EQ(Status(), "1 of 1");
}

TEST_F(FindUndoTest, UndoAndRedoOfAddEditAndDeleteFindTheSavedStateAgain) {
    testing_support::TempDir dir;
    AddApplications(4);
    const std::wstring path = (dir / "site.cfg").wstring();
    ASSERT_TRUE(View().SaveDocument(path));
    frame_->SetTitle(wxString(kCaption) + "site.cfg");
    const std::vector<std::string> saved = Pairs();
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));

    ASSERT_TRUE(View().AddApplication());
    wxTEST_DIALOG(View().DeleteApplication(2),
                  ExpectMessage("Do you really want to delete C:\\Tools\\app2.exe ?", wxID_YES));
    nextPath_ = L"C:\\Edited\\tool.exe";
    ASSERT_TRUE(View().EditApplication(1));
    PumpEvents();
    const std::vector<std::string> changed = Pairs();
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "*site.cfg");

    struct Step {
        CommandId command;
        const char* undoLabel;  // the Undo item afterwards
        const char* redoLabel;
        bool modified;
    } steps[] = {
        {ID_EDIT_UNDO, "Undo Delete", "Redo Edit", true},
        {ID_EDIT_UNDO, "Undo Add", "Redo Delete", true},
        {ID_EDIT_UNDO, "Undo", "Redo Add", false},  // back where it was saved
        {ID_EDIT_REDO, "Undo Add", "Redo Delete", true},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(MenuLabel(ID_EDIT_UNDO), step.undoLabel);
        EXPECT_EQ(MenuLabel(ID_EDIT_REDO), step.redoLabel);
        EXPECT_EQ(View().IsModified(), step.modified) << step.undoLabel;
        EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + (step.modified ? "*" : "") + "site.cfg");
    }
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Pairs(), saved);
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_TRUE(MenuEnabled(ID_EDIT_REDO));
    for (int step = 0; step < 3; ++step) Command(ID_EDIT_REDO);
    EXPECT_EQ(Pairs(), changed);
    EXPECT_EQ(Name(4), "C:\\Edited\\tool.exe");
    EXPECT_EQ(View().Table()->BlockRect(4).height > 0, true);

    // A save marks the state it wrote: undo leaves it, redo comes back to it.
    View().SetModified(false);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(View().IsModified());
    Command(ID_EDIT_REDO);
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "site.cfg");

    // New forgets the history.
    View().NewDocument();
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
}

TEST_F(FindUndoTest, UndoKeepsThePlaceAndBringsTheChangedBlockIntoView) {
    AddApplications(600);
    View().ScrollToApplication(300);
    View().Update();
    const wxPoint place = View().GetViewStart();
    wxTEST_DIALOG(View().DeleteApplication(300),
                  ExpectMessage("Do you really want to delete C:\\Tools\\app300.exe ?", wxID_YES));
    PumpEvents();
    EXPECT_EQ(Name(300), "C:\\Tools\\app301.exe");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Name(300), "C:\\Tools\\app300.exe");
    EXPECT_EQ(View().GetViewStart(), place);
    EXPECT_TRUE(InView(300));
    EXPECT_EQ(View()
                  .Table()
                  ->RowsBetween(View().Table()->BlockRect(300).y,
                                View().Table()->BlockRect(300).GetBottom())[1]
                  .value,
              "C:\\Tools\\app300.exe");

    // Undoing an addition at the end of a long page shows the application before it.
    View().ScrollToApplication(1);
    ASSERT_TRUE(View().AddApplication());
    PumpEvents();
    EXPECT_TRUE(InView(601));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Document().GetApplicationCount(), 600);
    EXPECT_TRUE(InView(600));
}
