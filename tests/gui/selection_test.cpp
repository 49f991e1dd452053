// The selected application in the main window: a click on a block and the keys that move through
// a list select it; Add, Edit, Delete and Copy reach it from the keyboard on a large document,
// each by the same road and with the same questions as the page's buttons; the status bar says
// which one it is. The header shows the signing key's whole fingerprint and copies it.
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "app/find_bar.h"
#include "app/main_frame.h"
#include "app/pane_container.h"
#include "app/selection_status.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "keys/key_status_text.h"
#include "platform/locale_text.h"
#include "tests/gui/gui_test_support.h"
#include "view/application_table.h"
#include "view/config_view.h"

namespace {

const wxColour kSelectedName(0xC6, 0xDB, 0xF7);
const wxColour kMarkedName(0xFF, 0xE8, 0x80);
const wxColour kPlainName(0xEE, 0xF2, 0xF7);
constexpr int kApplications = 5000;

// Application i: a hash rule for odd i, a path rule under %ProgramFiles% for even i, with a
// command line for every fourth.
std::string HashText(int app) {
    char text[43];
    std::snprintf(text, sizeof text, "0x%040x", app);
    return text;
}
std::wstring ToolPath(int app) {
    return L"%ProgramFiles%\\Vendor\\tool" + std::to_wstring(app) + L".exe";
}

class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new CMainFrame([](KeyRecord&) {});
        frame_->Show();
        View().SetRuleEditor([this](CRule& rule) {
            ++editorCalls_;
            seenPaths_.push_back(rule.GetPath());
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(nextPath_);
            rule.EncodePath();
            return editorAnswer_;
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
    void AddApplications(int count) {
        for (int app = 1; app <= count; ++app) {
            CRule rule;
            if (app % 2) {
                rule.SetRuleType(RULE_TYPE_HASH);
                rule.SetHashText(HashText(app));
            } else {
                rule.SetRuleType(RULE_TYPE_PATH);
                rule.SetPath(ToolPath(app));
                rule.EncodePath();
                if (app % 4 == 0) rule.AddCommandLine(L"tool.exe /quiet");
            }
            ASSERT_TRUE(Document().AddApplication(rule));
        }
        View().RefreshPage();
        PumpEvents();
    }
    std::string Name(int32_t app) {
        std::string name;
        Document().GetAppName(app, name);
        return name;
    }
    wxString Status() { return frame_->GetStatusBar()->GetStatusText(); }
    bool InView(int32_t app) {
        const wxRect block = View().Table()->BlockRect(app);
        const int top = View().CalcUnscrolledPosition(wxPoint(0, 0)).y;
        return block.y >= top && block.GetBottom() < top + View().GetClientSize().y;
    }
    wxColour NameRowColour(int32_t app) {
        const wxRect block = View().Table()->BlockRect(app);
        for (const ShownRow& row : View().Table()->RowsBetween(block.y, block.GetBottom())) {
            if (row.app != app || row.row.kind != PageRowKind::Name) continue;
            const wxImage image = RenderPage(View(), row.rect);
            return wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3));
        }
        return wxNullColour;
    }
    // A real key press, with the page holding the focus.
    void Key(int key, int modifiers = wxMOD_NONE) {
        View().SetFocus();
        PumpEvents();
        wxUIActionSimulator().Char(key, modifiers);
        PumpEvents();
    }
    // A real click at the screen point of a page point.
    void ClickAtPage(const wxPoint& onPage) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(View().ClientToScreen(View().CalcScrolledPosition(onPage)));
        PumpEvents();
        mouse.MouseClick();
        PumpEvents();
    }
    bool MenuEnabled(CommandId id) {
        frame_->GetMenuBar()->UpdateMenus();
        return frame_->GetMenuBar()->IsEnabled(WxId(id));
    }
    void Command(CommandId id) {
        wxCommandEvent event(wxEVT_MENU, WxId(id));
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
        PumpEvents();
    }
    static std::wstring Clipboard() {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data)) return L"<none>";
        return data.GetText().ToStdWstring();
    }
    static void ClearClipboard() {
        wxClipboardLocker locker;
        wxTheClipboard->SetData(new wxTextDataObject("before"));
    }

    wxWeakRef<CMainFrame> frame_;
    std::wstring nextPath_ = L"C:\\Added\\new.exe";
    int editorCalls_ = 0;
    int editorAnswer_ = wxID_OK;
    std::vector<std::wstring> seenPaths_;
};

}  // namespace

TEST(SelectionStatusText, CountsWithThousandsSeparators) {
    const struct {
        int64_t n;
        const wchar_t* text;
    } numbers[] = {{0, L"0"},          {7, L"7"},
                   {999, L"999"},      {1000, L"1,000"},
                   {80039, L"80,039"}, {1234567, L"1,234,567"},
                   {-4321, L"-4,321"}, {2147483647, L"2,147,483,647"}};
    for (const auto& [n, text] : numbers) EXPECT_EQ(GroupedNumber(n), text) << n;
    EXPECT_EQ(SelectionStatusText(7, 80000), L"Application 7 of 80,000");
    EXPECT_EQ(SelectionStatusText(42, 80039, 42), L"Application 42 of 80,039");
    EXPECT_EQ(SelectionStatusText(80039, 80039, 42), L"Application 42 is now application 80,039");
    EXPECT_EQ(SelectionStatusText(0, 10), L"");
}

TEST_F(SelectionTest, AClickOnABlockSelectsItAndTheKeysMoveTheSelection) {
    AddApplications(kApplications);
    EXPECT_EQ(View().SelectedApplication(), 0);
    EXPECT_FALSE(MenuEnabled(ID_EDIT_EDIT_APPLICATION));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_DELETE_APPLICATION));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(MenuEnabled(ID_EDIT_ADD_APPLICATION));

    // A click on application 2's rule value row, away from its buttons.
    const wxRect block = View().Table()->BlockRect(2);
    ClickAtPage(wxPoint(block.x + block.width / 2, block.y + block.height / 3));
    EXPECT_EQ(View().SelectedApplication(), 2);
    EXPECT_EQ(View().Table()->SelectedApplication(), 2);
    EXPECT_EQ(Status(), "Application 2 of 5,000");
    EXPECT_TRUE(MenuEnabled(ID_EDIT_EDIT_APPLICATION));
    EXPECT_EQ(NameRowColour(2), kSelectedName);
    EXPECT_EQ(NameRowColour(1), kPlainName);

    // A click on a row button presses the button and leaves the selection alone.
    editorAnswer_ = wxID_CANCEL;
    const auto edit1 = View().GetDlgItemByName("btnEdit1");
    ASSERT_TRUE(edit1);
    wxUIActionSimulator mouse;
    mouse.MouseMove(View().ClientToScreen(edit1->rect.GetPosition() + edit1->rect.GetSize() / 2));
    PumpEvents();
    mouse.MouseClick();
    PumpEvents();
    EXPECT_EQ(editorCalls_, 1);
    EXPECT_EQ(View().SelectedApplication(), 2);

    // The right button selects the block the context menu is to act on (the press alone: the
    // menu itself would wait for an answer).
    const wxRect block5 = View().Table()->BlockRect(5);
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(View().CalcScrolledPosition(wxPoint(block5.x + 20, block5.y + 30)));
    right.SetEventObject(&View());
    View().ProcessWindowEvent(right);
    EXPECT_EQ(View().SelectedApplication(), 5);
    View().SelectApplication(2);

    const struct {
        int key;
        int32_t selected;
    } moves[] = {{WXK_DOWN, 3},
                 {WXK_DOWN, 4},
                 {WXK_UP, 3},
                 {WXK_HOME, 1},
                 {WXK_UP, 1},
                 {WXK_END, kApplications},
                 {WXK_DOWN, kApplications}};
    for (const auto& [key, selected] : moves) {
        Key(key);
        EXPECT_EQ(View().SelectedApplication(), selected) << key;
        EXPECT_TRUE(InView(selected)) << key;
    }
    EXPECT_EQ(Status(), "Application 5,000 of 5,000");

    // A page down and up move by about as many blocks as the window shows, and come back.
    Key(WXK_HOME);
    Key(WXK_PAGEDOWN);
    const int32_t pageDown = View().SelectedApplication();
    EXPECT_GT(pageDown, 2);
    EXPECT_LT(pageDown, 30);
    EXPECT_TRUE(InView(pageDown));
    Key(WXK_PAGEDOWN);
    const int32_t twoPagesDown = View().SelectedApplication();
    EXPECT_GT(twoPagesDown, pageDown);
    Key(WXK_PAGEUP);
    EXPECT_LT(View().SelectedApplication(), twoPagesDown);
    EXPECT_GT(View().SelectedApplication(), 1);
    Key(WXK_PAGEUP);
    Key(WXK_PAGEUP);
    EXPECT_EQ(View().SelectedApplication(), 1);
}

TEST_F(SelectionTest, TheSelectionIsDrawnApartFromTheFindMark) {
    AddApplications(20);
    View().Find(L"tool4.exe");
    EXPECT_EQ(View().MarkedApplication(), 4);
    EXPECT_EQ(View().SelectedApplication(), 4) << "Find selects what it reaches";
    View().SelectApplication(6);
    PumpEvents();
    EXPECT_EQ(NameRowColour(4), kMarkedName);
    EXPECT_EQ(NameRowColour(6), kSelectedName);
    EXPECT_EQ(NameRowColour(5), kPlainName);
}

// Each key runs the road of the page's button for the selected application, with the same
// question; the status bar then says where the selection stands.
TEST_F(SelectionTest, AddEditDeleteAndCopyFromTheKeyboardOnALargeDocument) {
    AddApplications(kApplications);
    View().SelectApplication(42);
    PumpEvents();
    ASSERT_TRUE(InView(42));

    // F2 and Enter edit; the edited application stands last, selected and in view.
    Key(WXK_F2);
    EXPECT_EQ(editorCalls_, 1);
    ASSERT_EQ(seenPaths_.size(), 1u);
    EXPECT_EQ(seenPaths_[0], ToolPath(42)) << "the rule editor gets the selected application";
    PumpEvents();
    EXPECT_EQ(Document().GetApplicationCount(), kApplications);
    EXPECT_EQ(View().SelectedApplication(), kApplications);
    EXPECT_EQ(Name(kApplications), "C:\\Added\\new.exe");
    EXPECT_TRUE(InView(kApplications));
    EXPECT_EQ(Status(), "Application 42 is now application 5,000");

    View().SelectApplication(10);
    nextPath_ = L"C:\\Added\\second.exe";
    Key(WXK_RETURN);
    EXPECT_EQ(editorCalls_, 2);
    EXPECT_EQ(seenPaths_.back(), ToolPath(10));
    EXPECT_EQ(Name(kApplications), "C:\\Added\\second.exe");
    EXPECT_EQ(Status(), "Application 10 is now application 5,000");
    // Cancelled, nothing moves.
    editorAnswer_ = wxID_CANCEL;
    Key(WXK_F2);
    EXPECT_EQ(editorCalls_, 3);
    EXPECT_EQ(View().SelectedApplication(), kApplications);
    editorAnswer_ = wxID_OK;

    // Ins adds at the end and selects the new application.
    View().SelectApplication(3);
    nextPath_ = L"C:\\Added\\third.exe";
    Key(WXK_INSERT);
    EXPECT_EQ(editorCalls_, 4);
    EXPECT_TRUE(seenPaths_.back().empty()) << "a fresh record, as the Add button gives";
    PumpEvents();
    EXPECT_EQ(Document().GetApplicationCount(), kApplications + 1);
    EXPECT_EQ(View().SelectedApplication(), kApplications + 1);
    EXPECT_TRUE(InView(kApplications + 1));
    EXPECT_EQ(Status(), "Application 5,001 of 5,001");

    // Del asks the button's question; No keeps it, Yes deletes it and the next takes its place.
    View().SelectApplication(100);
    PumpEvents();
    const std::string name100 = Name(100);
    wxTEST_DIALOG(Key(WXK_DELETE),
                  ExpectMessage("Do you really want to delete " + name100 + " ?", wxID_NO));
    EXPECT_EQ(Document().GetApplicationCount(), kApplications + 1);
    const std::string name101 = Name(101);
    wxTEST_DIALOG(Key(WXK_DELETE),
                  ExpectMessage("Do you really want to delete " + name100 + " ?", wxID_YES));
    PumpEvents();
    EXPECT_EQ(Document().GetApplicationCount(), kApplications);
    EXPECT_EQ(View().SelectedApplication(), 100);
    EXPECT_EQ(Name(100), name101);
    EXPECT_EQ(Status(), "Application 100 of 5,000");

    // Ctrl+C: the rule value as the page's reader sees it, decoded, or the hash text.
    const struct {
        int32_t app;
        std::wstring copied;
    } copies[] = {{2, ToolPath(2)}, {7, platform::LocaleToWide(HashText(7))}};
    for (const auto& [app, copied] : copies) {
        ClearClipboard();
        View().SelectApplication(app);
        Key('c', wxMOD_CONTROL);
        EXPECT_EQ(Clipboard(), copied) << app;
    }
    // The context menu's other copies: the name and the command lines.
    View().SelectApplication(4);
    Command(ID_EDIT_COPY_NAME);
    EXPECT_EQ(Clipboard(), platform::LocaleToWide(Name(4)));
    Command(ID_EDIT_COPY_COMMAND_LINES);
    EXPECT_EQ(Clipboard(), L"tool.exe /quiet");
}

TEST_F(SelectionTest, KeysWithoutADocumentOrSelectionDoNothing) {
    AddApplications(3);
    Key(WXK_RETURN);
    Key(WXK_F2);
    Key(WXK_DELETE);  // no question without a selection
    EXPECT_EQ(editorCalls_, 0);
    EXPECT_EQ(Document().GetApplicationCount(), 3);
    ClearClipboard();
    Key('c', wxMOD_CONTROL);
    EXPECT_EQ(Clipboard(), L"before");
    // A new document forgets the selection.
    View().SelectApplication(2);
    View().NewDocument();
    EXPECT_EQ(View().SelectedApplication(), 0);
    EXPECT_EQ(Status(), "Ready");
}

// Del and Ctrl+C are the window's keys only where no text box takes them: in the find bar they
// edit and copy its text.
TEST_F(SelectionTest, TheFindBarKeepsDelAndCtrlCForItsText) {
    AddApplications(10);
    View().SelectApplication(2);
    Command(ID_EDIT_FIND);
    wxTextCtrl& text = frame_->Finder().Text();
    text.ChangeValue("xtool4");
    text.SetFocus();
    text.SetInsertionPoint(0);
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);  // an unexpected question would fail the test
    PumpEvents();
    EXPECT_EQ(text.GetValue(), "tool4");
    EXPECT_EQ(Document().GetApplicationCount(), 10);
    text.SetSelection(0, 4);
    keys.Char('c', wxMOD_CONTROL);
    PumpEvents();
    EXPECT_EQ(Clipboard(), L"tool");
}

TEST_F(SelectionTest, UndoSelectsTheApplicationItBringsBack) {
    AddApplications(30);
    View().SelectApplication(5);  // a hash rule: no name to ask about
    wxTEST_DIALOG(View().DeleteSelectedApplication(), ExpectMessage("Confirm delete?", wxID_YES));
    PumpEvents();
    View().SelectApplication(20);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(View().SelectedApplication(), 5);
    EXPECT_TRUE(InView(5));
    EXPECT_EQ(Status(), "Application 5 of 30");
}

// The header keeps the fingerprint whole at the window's first size, even behind a long key
// location, which is cut in the middle; the tool tip and Copy Fingerprint give the whole text.
TEST_F(SelectionTest, TheHeaderShowsTheWholeFingerprintAndCopiesIt) {
    PaneContainer& pane = frame_->Pane();
    const std::string fingerprint = SigningKeyFingerprint();
    ASSERT_EQ(fingerprint.size(), 64u);
    const wxString location =
        " [ using private key found on /media/administrator/A-VERY-LONG-VOLUME-LABEL/"
        "keys/velmora/site-north/vm-private.key ]";
    pane.SetTitle(location, SigningKeyFingerprintText());
    frame_->SendSizeEvent();
    PumpEvents();
    const wxStaticText& tail = pane.TailLabel();
    EXPECT_NE(tail.GetLabelText().Find(wxString(fingerprint)), wxNOT_FOUND);
    EXPECT_GE(tail.GetSize().x, tail.GetTextExtent(tail.GetLabelText()).x) << "shown whole";
    EXPECT_LE(tail.GetRect().GetRight(), pane.GetHeader()->GetClientSize().x);
    ASSERT_TRUE(pane.GetHeader()->GetToolTip());
    EXPECT_EQ(pane.GetHeader()->GetToolTipText(), location + SigningKeyFingerprintText());

    ClearClipboard();
    Command(ID_VIEW_COPY_FINGERPRINT);
    EXPECT_EQ(Clipboard(), platform::LocaleToWide(fingerprint));
}
