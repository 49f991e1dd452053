// The configuration view: the page text's rows drawn lazily, its drawn buttons add, edit and
// delete applications on the release of the mouse, the page is planned again from the queue after
// each change and keeps its place, and a failed open changes nothing.
#include "view/config_view.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/renderer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "config/config_manager.h"
#include "config/rule.h"
#include "page/config_page.h"
#include "page/html_escape.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#include "view/application_table.h"

namespace {

// Stands in for the rule editor: fills the record as a user would and answers OK or Cancel.
struct FakeEditor {
    // Counts how many times the editor has run. Tests wait for this to change to know that a click
    // reached the editor.
    int calls = 0;
    // What every run returns. Setting wxID_CANCEL lets a test check that a cancelled add leaves
    // the document as it was.
    int answer = wxID_OK;
    // The path given only to a record that arrives without a rule type, which is how an Add shows
    // up here. Edited records keep the path they were loaded with.
    std::wstring path = L"C:\\Tools\\new.exe";
    // The path each record held when the editor got it. Tests use this to see which application an
    // Edit loaded, for example ToolPath(7000) for btnEdit7000.
    std::vector<std::wstring> seenPaths;

    // Returns a lambda that captures this, so editor_ has to outlive the view that holds it.
    // TearDown destroys the frame, and with it the view, before the fixture's members are
    // destroyed.
    CHtmlConfigView::RuleEditor Editor() {
        return [this](CRule& rule) {
            ++calls;
            seenPaths.push_back(rule.GetPath());
            // Only a record with RULE_TYPE_NONE is filled in as a new path rule. Any other record
            // keeps its type and path.
            if (rule.GetRuleType() == RULE_TYPE_NONE) {
                rule.SetRuleType(RULE_TYPE_PATH);
                rule.SetPath(path);
            }
            // Added on every run, whether the answer is OK or Cancel. An application added with no
            // command lines and then edited therefore holds exactly one, which
            // EditingTheFirstOfThreeMovesItToTheEnd checks.
            rule.AddCommandLine(L"edited");
            // The encoded rule value is refreshed after the path may have changed, as AddPath
            // does. The edit test expects "%ProgramFiles%\\a.exe" to be stored with rule value
            // "*p\\a.exe".
            rule.EncodePath();
            return answer;
        };
    }
};

// Builds the same paths that AddTools stores, for example ToolPath(7) is "C:\Tools\app7.exe", so
// tests can compare names and editor input against them.
std::wstring ToolPath(int app) { return L"C:\\Tools\\app" + std::to_wstring(app) + L".exe"; }

// Each test gets a new 800x700 frame holding one view and an empty document, with the fake editor
// installed.
class ConfigViewTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(800, 700));
        view_ = new CHtmlConfigView(frame_);
        // Installed before any click or handler call, so page buttons run the fake rather than a
        // real dialog.
        view_->SetRuleEditor(editor_.Editor());
        frame_->Show();
        // Every test starts from an empty, unmodified document. The first test relies on this when
        // it expects "Applications: 0" and IsModified() false.
        view_->NewDocument();
        // Lets the frame show and queued events run before a test looks at the page.
        PumpEvents();
    }
    void TearDown() override {
        // Top-level windows are deleted in idle time, so events are pumped to finish the deletion
        // before the next test builds its frame.
        frame_->Destroy();
        PumpEvents();
    }

    // Builds the record in the same order the editor uses: type, path, encoded value, then command
    // lines. It does not plan the page again, so callers call RefreshPage() when they are done.
    void AddPath(const std::wstring& path, const std::vector<std::wstring>& commandLines = {}) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(path);
        rule.EncodePath();
        for (const auto& line : commandLines) rule.AddCommandLine(line);
        // A failing ASSERT in a void helper returns only from the helper, and the calling test
        // goes on.
        ASSERT_TRUE(view_->Document()->AddApplication(rule));
    }
    // Applications "C:\Tools\app<i>.exe" with i % 3 command lines each, shown from the top.
    void AddTools(int count) {
        // Starts at 1 because application numbers and button names such as "btnEdit1" count from
        // one.
        for (int app = 1; app <= count; ++app) {
            std::vector<std::wstring> lines;
            // app % 3 gives app1 one line, app2 two and app3 none, so a run of three tools covers
            // zero, one and two command lines.
            for (int line = 1; line <= app % 3; ++line)
                lines.push_back(L"app.exe /" + std::to_wstring(line));
            AddPath(ToolPath(app), lines);
        }
        // The page is planned once, after all additions. Until then the shown page lags the
        // document.
        view_->RefreshPage();
    }
    // Returns the name as the document stores it, byte for byte, not as the page shows it.
    // TextIsShownInTheWorkstationsCodePageAndKeptAsIs relies on that difference.
    std::string Name(int app) {
        std::string name;
        view_->Document()->GetAppName(app, name);
        return name;
    }
    // Update() finishes pending repainting before the lookup. The result is empty when the planned
    // page has no button of that name.
    std::optional<PageButton> Button(const wxString& name) {
        view_->Update();
        return view_->GetDlgItemByName(name);
    }
    // Button rects are in client coordinates, which is why they go through ClientToScreen. Half
    // the size is added to reach the midpoint.
    wxPoint ScreenCentre(const PageButton& button) {
        return view_->ClientToScreen(button.rect.GetPosition() + button.rect.GetSize() / 2);
    }
    // Puts the mouse over the middle of a page button and lets the window catch up.
    void PointAt(const wxString& name) {
        // The button has to exist on the current page; otherwise the helper stops with its name in
        // the message.
        const auto button = Button(name);
        ASSERT_TRUE(button) << name;
        wxUIActionSimulator().MouseMove(ScreenCentre(*button));
        // Simulated moves arrive asynchronously, so events are pumped until the view itself sees
        // the real mouse position over the button.
        ASSERT_TRUE(PumpUntil([&] { return view_->IsOver(button, wxGetMousePosition()); }));
    }
    // The rows of application app's block as the table shows them.
    std::vector<ShownRow> BlockRows(int32_t app) {
        // The vertical range may take in rows of neighbouring blocks at its edges, so only the
        // rows of app are kept.
        const wxRect block = view_->Table()->BlockRect(app);
        std::vector<ShownRow> rows = view_->Table()->RowsBetween(block.y, block.GetBottom());
        std::erase_if(rows, [app](const ShownRow& row) { return row.app != app; });
        return rows;
    }
    const ShownRow* FindRow(const std::vector<ShownRow>& rows, PageRowKind kind) {
        for (const ShownRow& row : rows)
            if (row.row.kind == kind) return &row;
        return nullptr;
    }
    // The page coordinate at the top edge of the client area. Tests compare block rects against it
    // to tell whether a block is in view.
    int ViewTop() { return view_->CalcUnscrolledPosition(wxPoint(0, 0)).y; }

    FakeEditor editor_;
    wxFrame* frame_ = nullptr;
    CHtmlConfigView* view_ = nullptr;
};

}  // namespace

TEST_F(ConfigViewTest, APageWithoutApplicationsHasTheAddButtonAndNoTable) {
    const auto add = Button("btnAdd");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->label, "Add Privileged Application");
    // The Add button is 30 high, like the row buttons, which measure 80x30 below.
    EXPECT_EQ(add->rect.height, 30);
    EXPECT_TRUE(view_->ToText().Contains("Applications: 0"));
    EXPECT_EQ(view_->Table(), nullptr);
    EXPECT_FALSE(Button("btnEdit1"));
    // Page buttons are drawn, not created as child windows, so the view has no children at all.
    EXPECT_TRUE(view_->GetChildren().empty()) << "page buttons are no windows";
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ConfigViewTest, APageWithOneApplicationShowsItsBlock) {
    AddPath(L"C:\\a.exe", {L"a.exe /x"});
    view_->RefreshPage();
    EXPECT_TRUE(view_->ToText().Contains("Applications: 1"));
    ASSERT_NE(view_->Table(), nullptr);
    const std::vector<ShownRow> rows = BlockRows(1);
    // One application with one command line takes seven rows. Row 1 holds the path, row 4 the
    // count and row 5 the first command line.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].label + rows[1].value, "Application C:\\a.exe");
    EXPECT_EQ(rows[4].label + rows[4].value, "Command Lines 1");
    // The label carries the line's number ("Command Line1"), and the value is the command line
    // itself.
    EXPECT_EQ(rows[5].label + rows[5].value, "Command Line1a.exe /x");
    const auto edit = Button("btnEdit1");
    const auto remove = Button("btnDelete1");
    ASSERT_TRUE(edit && remove);
    EXPECT_EQ(edit->label, "Edit");
    EXPECT_EQ(remove->label, "Delete");
    EXPECT_EQ(edit->rect.GetSize(), wxSize(80, 30));
    // wxRect::GetRight() is the last pixel inside the rect, so adding one gives the first pixel
    // after Edit. Equality means the two buttons touch with no gap.
    EXPECT_EQ(edit->rect.GetRight() + 1, remove->rect.x) << "Edit stands just left of Delete";
    EXPECT_FALSE(Button("btnEdit2"));
    EXPECT_TRUE(view_->GetChildren().empty());
}

// What the table draws is the page text: the same rows, labels and values, in the same order,
// near the top and far down a large document.
TEST_F(ConfigViewTest, RowsAreDrawnAsThePageTextSays) {
    // 3000 applications put application 2999 far down the page, well beyond the first screen.
    AddTools(3000);
    // A name with & and < is stored directly. The page text must escape it, but the drawn row
    // shows it raw, as the last check of this test confirms.
    view_->Document()->Pairs().addPair("Application2_name", "R&D <tools>");
    view_->RefreshPage();
    const std::string page = BuildConfigPage(*view_->Document());
    // Application 1 is the first block, 2 is the renamed one, and 2999 lies far down with 2999 % 3
    // = 2 command lines.
    for (const int32_t app : {1, 2, 2999}) {
        SCOPED_TRACE(app);
        view_->ScrollToApplication(app);
        view_->Update();
        const std::vector<ShownRow> rows = BlockRows(app);
        // How many rows a block has depends only on its number of command lines, which AddTools
        // sets to app % 3.
        ASSERT_EQ(rows.size(), static_cast<size_t>(BlockRowCount(app % 3)));

        // This block's part of the page text, then each row's label and value in order.
        const size_t begin =
            app == 1 ? page.find("<TABLE") : page.find(MakeRowButton(ROW_BUTTON_DELETE, app - 1));
        // This block's slice of the page text ends at its own Delete button. It starts at the
        // previous block's Delete button, or at the table's start for the first block.
        const std::string text =
            page.substr(begin, page.find(MakeRowButton(ROW_BUTTON_DELETE, app)) - begin);
        // at only moves forward, so each label and value has to appear after the one before it.
        // This checks the order, not just that the text is present.
        size_t at = 0;
        for (const ShownRow& shown : rows) {
            // Rows without a label are not looked up in the page text.
            if (shown.label.empty()) continue;
            EXPECT_EQ(shown.value, shown.fullValue) << "nothing shortened at this width";
            std::string value;
            // Escaped as the page text holds it, so "R&D <tools>" is searched for in its escaped
            // form.
            AppendHtmlEscaped(value, shown.value.utf8_string());
            at = text.find(shown.label.utf8_string(), at);
            ASSERT_NE(at, std::string::npos) << shown.label;
            // Wrapping the value in ">" and "</" means it must be an element's whole text, not
            // part of a longer one.
            at = text.find(">" + value + "</", at);
            ASSERT_NE(at, std::string::npos) << value;
        }

        // And it is drawn there: the name row on its colour with text on it.
        const ShownRow* name = FindRow(rows, PageRowKind::Name);
        // The name row is drawn on its own and sampled near its top-left corner for the row's
        // background colour.
        ASSERT_NE(name, nullptr);
        const wxImage image = RenderPage(*view_, name->rect);
        EXPECT_EQ(wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3)),
                  wxColour(0xEE, 0xF2, 0xF7));
        // Pixels with red below 80 are counted as dark, that is, text. More than 50 of them means
        // a label and a name were drawn.
        int dark = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y) dark += image.GetRed(x, y) < 80;
        EXPECT_GT(dark, 50) << "the label and the name are drawn";
    }
    EXPECT_EQ(BlockRows(2)[1].value, "R&D <tools>");
}

TEST_F(ConfigViewTest, ReleasingTheMouseOverAddRunsTheEditorAndShowsTheNewApplication) {
    // With 60 blocks already on the page, the new 61st block starts below the first screen, so the
    // view has to scroll to show it.
    AddTools(60);
    PointAt("btnAdd");
    wxUIActionSimulator().MouseClick();
    // The click is processed asynchronously, so the test waits for the editor before it waits for
    // the page to be planned again.
    ASSERT_TRUE(PumpUntil([&] { return editor_.calls == 1; }));
    // The new block's button appears only once the queued refresh has run.
    ASSERT_TRUE(PumpUntil([&] { return Button("btnEdit61").has_value(); }));
    EXPECT_EQ(Name(61), "C:\\Tools\\new.exe");
    EXPECT_TRUE(view_->IsModified());
    const wxRect block = view_->Table()->BlockRect(61);
    EXPECT_GE(block.y, ViewTop());
    EXPECT_LE(block.GetBottom(), ViewTop() + view_->GetClientSize().y) << "scrolled into view";
}

TEST_F(ConfigViewTest, PageIsPlannedAgainOnlyWhenTheQueuedRefreshRuns) {
    PointAt("btnAdd");
    // The handler is called directly, with the mouse already on the button where a click would
    // leave it.
    view_->OnAddApplication();
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 1);
    // Looked up without pumping or Update(), so the queued refresh has not run yet and the page
    // still shows no application.
    EXPECT_FALSE(view_->GetDlgItemByName("btnEdit1"));  // still the old page
    PumpEvents();
    EXPECT_TRUE(view_->GetDlgItemByName("btnEdit1"));
}

TEST_F(ConfigViewTest, CancelledEditorChangesNothing) {
    // With a Cancel answer, the application is neither added nor does the document become
    // modified.
    editor_.answer = wxID_CANCEL;
    PointAt("btnAdd");
    view_->OnAddApplication();
    PumpEvents();
    EXPECT_EQ(editor_.calls, 1);
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 0);
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ConfigViewTest, KeysNeverPressAPageButton) {
    AddTools(1);
    PointAt("btnEdit1");
    // Focus goes to the view so that the key presses reach it while the mouse rests on Edit.
    view_->SetFocus();
    wxUIActionSimulator keys;
    for (const int key : {WXK_SPACE, WXK_RETURN, WXK_TAB, WXK_SPACE}) {
        keys.Char(key);
        PumpEvents();
    }
    EXPECT_EQ(editor_.calls, 0);
}

// IsOver takes in one pixel past GetRight() and GetBottom(). For a button at x 10 that is 80 wide,
// x 90 counts and x 91 does not. An empty button is never under the mouse.
TEST_F(ConfigViewTest, HitTestTakesOnePixelMoreRightAndBelow) {
    const auto add = Button("btnAdd");
    ASSERT_TRUE(add);
    const wxPoint origin = view_->ClientToScreen(add->rect.GetPosition());
    const wxSize size = add->rect.GetSize();
    EXPECT_TRUE(view_->IsOver(add, origin));
    EXPECT_TRUE(view_->IsOver(add, origin + size));
    EXPECT_FALSE(view_->IsOver(add, origin + size + wxSize(1, 0)));
    EXPECT_FALSE(view_->IsOver(add, origin + size + wxSize(0, 1)));
    EXPECT_FALSE(view_->IsOver(add, origin - wxPoint(1, 0)));
    EXPECT_FALSE(view_->IsOver(std::nullopt, origin));
}

// As with the page's native buttons before: the kind of action is the pressed button's, the
// application the one whose row button is under the mouse at the release.
TEST_F(ConfigViewTest, TheRowUnderTheMouseAtTheReleaseDecidesWhichApplication) {
    // Pressing on Delete2 and releasing over Edit1 deletes application 1. The delete comes from
    // the pressed button, the application from the row under the mouse at the release.
    AddTools(2);
    wxUIActionSimulator mouse;
    PointAt("btnDelete2");
    mouse.MouseDown();
    PumpEvents();
    mouse.MouseMove(ScreenCentre(*Button("btnEdit1")));
    PumpEvents();
    // wxTEST_DIALOG answers the confirmation with Yes. The release and the pumping sit inside it
    // because the message box appears while the release is handled.
    wxTEST_DIALOG(
        {
            mouse.MouseUp();
            PumpUntil([&] { return view_->Document()->GetApplicationCount() == 1; });
        },
        ExpectMessage("Do you really want to delete C:\\Tools\\app1.exe ?", wxID_YES));
    // After application 1 is deleted, the former application 2 is numbered 1.
    EXPECT_EQ(Name(1), "C:\\Tools\\app2.exe");
}

TEST_F(ConfigViewTest, AReleaseAwayFromEveryButtonDoesNothing) {
    AddTools(1);
    wxUIActionSimulator mouse;
    PointAt("btnEdit1");
    mouse.MouseDown();
    PumpEvents();
    // Client point (5,5) lies away from every page button.
    mouse.MouseMove(view_->ClientToScreen(wxPoint(5, 5)));
    PumpEvents();
    mouse.MouseUp();
    PumpEvents();
    EXPECT_EQ(editor_.calls, 0);
}

TEST_F(ConfigViewTest, HoverAndPressDrawTheButtonsStates) {
    AddTools(1);
    const auto edit = Button("btnEdit1");
    ASSERT_TRUE(edit);
    // The Edit button's rect moved to unscrolled page coordinates, which RenderPage and
    // PageButtonFlags take here.
    const wxRect onPage(view_->CalcUnscrolledPosition(edit->rect.GetPosition()),
                        edit->rect.GetSize());
    auto look = [&] { return RenderPage(*view_, onPage); };
    auto same = [](const wxImage& a, const wxImage& b) {
        // Compares raw RGB data at three bytes per pixel. Both images come from the same rect and
        // so have the same size.
        return memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
    };

    wxUIActionSimulator mouse;
    mouse.MouseMove(view_->ClientToScreen(wxPoint(5, 5)));
    PumpEvents();
    // The second argument is whether the button is enabled. When it is false, the flags come back
    // as wxCONTROL_DISABLED, as checked further down.
    EXPECT_EQ(view_->PageButtonFlags(onPage, true), 0);
    const wxImage normal = look();

    PointAt("btnEdit1");
    ASSERT_TRUE(
        PumpUntil([&] { return view_->PageButtonFlags(onPage, true) == wxCONTROL_CURRENT; }));
    const wxImage hover = look();
    EXPECT_FALSE(same(normal, hover));

    mouse.MouseDown();
    ASSERT_TRUE(
        PumpUntil([&] { return view_->PageButtonFlags(onPage, true) & wxCONTROL_PRESSED; }));
    const wxImage pressed = look();
    EXPECT_FALSE(same(pressed, hover));
    EXPECT_FALSE(same(pressed, normal));
    // Only the pressed button changes state; Delete stays at 0 while Edit is pressed.
    EXPECT_EQ(view_->PageButtonFlags(Button("btnDelete1")->rect, true), 0) << "only one lights up";

    mouse.MouseMove(view_->ClientToScreen(wxPoint(5, 5)));  // dragged off: drawn up again
    ASSERT_TRUE(PumpUntil([&] { return view_->PageButtonFlags(onPage, true) == 0; }));
    EXPECT_TRUE(same(look(), normal));
    mouse.MouseUp();
    PumpEvents();
    // Releasing after dragging off the button does not run the editor.
    EXPECT_EQ(editor_.calls, 0);

    EXPECT_EQ(view_->PageButtonFlags(onPage, false), wxCONTROL_DISABLED);
    wxBitmap disabled(onPage.GetSize());
    {
        // Each DC is scoped so that its bitmap is deselected before ConvertToImage() reads it.
        wxMemoryDC dc(disabled);
        view_->DrawButtonFace(dc, wxRect(onPage.GetSize()), "Edit", wxCONTROL_DISABLED);
    }
    wxBitmap enabled(onPage.GetSize());
    {
        wxMemoryDC dc(enabled);
        view_->DrawButtonFace(dc, wxRect(onPage.GetSize()), "Edit", 0);
    }
    // The disabled face has to differ from the enabled one.
    EXPECT_FALSE(same(disabled.ConvertToImage(), enabled.ConvertToImage()));
}

TEST_F(ConfigViewTest, DeletingTheFirstOfThreeRenumbersTheButtons) {
    for (const wchar_t* path : {L"C:\\a.exe", L"C:\\b.exe", L"C:\\c.exe"}) AddPath(path);
    view_->RefreshPage();
    PointAt("btnDelete1");
    // The confirmation names the application by its stored path.
    wxTEST_DIALOG(view_->OnDeleteApplication(),
                  ExpectMessage("Do you really want to delete C:\\a.exe ?", wxID_YES));
    // Pumping lets the queued refresh plan the renumbered page.
    PumpEvents();
    EXPECT_TRUE(Button("btnDelete2"));
    EXPECT_FALSE(Button("btnDelete3"));
    EXPECT_EQ(BlockRows(1)[1].value, "C:\\b.exe");
    EXPECT_EQ(BlockRows(2)[1].value, "C:\\c.exe");
    EXPECT_TRUE(view_->IsModified());
}

TEST_F(ConfigViewTest, DeleteKeepsThePlaceAndRenumbersWhatFollows) {
    AddTools(300);
    view_->ScrollToApplication(150);
    view_->Update();
    // The scroll position before the delete, in scroll units. The test expects it unchanged
    // afterwards.
    const wxPoint place = view_->GetViewStart();
    ASSERT_GT(place.y, 0);
    const wxRect block = view_->Table()->BlockRect(150);
    PointAt("btnDelete150");
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().MouseClick();
            PumpUntil([&] { return view_->Document()->GetApplicationCount() == 299; });
            PumpEvents();
        },
        ExpectMessage("Do you really want to delete C:\\Tools\\app150.exe ?", wxID_YES));
    EXPECT_EQ(view_->GetViewStart(), place);
    // The block that replaces application 150 starts at the same page coordinate.
    EXPECT_EQ(view_->Table()->BlockRect(150).y, block.y);
    // Every block after the deleted one moves down one number: app151 is now application 150, and
    // app300 is now 299.
    EXPECT_EQ(BlockRows(150)[1].value, "C:\\Tools\\app151.exe");
    EXPECT_EQ(BlockRows(299)[1].value, "C:\\Tools\\app300.exe");
    EXPECT_TRUE(Button("btnDelete299"));
    EXPECT_FALSE(Button("btnDelete300"));
    EXPECT_TRUE(view_->ToText().Contains("Applications: 299"));
}

TEST_F(ConfigViewTest, AClickOnEdit7000OfTenThousandEditsApplication7000) {
    // 10000 applications check that the right application is chosen far from the top of a large
    // page.
    AddTools(10000);
    view_->ScrollToApplication(7000);
    PointAt("btnEdit7000");
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return editor_.calls == 1; }));
    // The editor received application 7000's record, loaded from the document.
    EXPECT_EQ(editor_.seenPaths, std::vector<std::wstring>{ToolPath(7000)});
    // An edited application is added again at the end, so app7000 becomes application 10000 and
    // app7001 moves up to 7000.
    ASSERT_TRUE(PumpUntil([&] { return Name(10000) == "C:\\Tools\\app7000.exe"; }));
    EXPECT_EQ(Name(7000), "C:\\Tools\\app7001.exe");
    PumpEvents();
    EXPECT_EQ(BlockRows(7000)[1].value, "C:\\Tools\\app7001.exe");
    EXPECT_EQ(BlockRows(10000)[1].value, "C:\\Tools\\app7000.exe");
}

// Without a stored name, the confirmation falls back to "Confirm delete?".
TEST_F(ConfigViewTest, DeleteAnsweredNoOrWithoutANameAsksConfirmDelete) {
    AddPath(L"C:\\a.exe");
    view_->Document()->Pairs().removePair("Application1_name");
    view_->RefreshPage();
    PointAt("btnDelete1");
    // Answering No leaves the count at one and the document unmodified.
    wxTEST_DIALOG(view_->OnDeleteApplication(), ExpectMessage("Confirm delete?", wxID_NO));
    PumpEvents();
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 1);
    EXPECT_FALSE(view_->IsModified());
}

// The edited application is written as a new last application, after which the old one is removed.
TEST_F(ConfigViewTest, EditingTheFirstOfThreeMovesItToTheEnd) {
    for (const wchar_t* path : {L"%ProgramFiles%\\a.exe", L"C:\\b.exe", L"C:\\c.exe"})
        AddPath(path);
    view_->RefreshPage();
    PointAt("btnEdit1");
    view_->OnEditApplication();
    PumpEvents();
    EXPECT_EQ(editor_.seenPaths, std::vector<std::wstring>{L"%ProgramFiles%\\a.exe"});
    EXPECT_EQ(Name(1), "C:\\b.exe");
    EXPECT_EQ(Name(3), "%ProgramFiles%\\a.exe");
    std::string value;
    view_->Document()->GetAppRuleValue(3, value);
    // The expected stored rule value for "%ProgramFiles%\\a.exe".
    EXPECT_EQ(value, "*p\\a.exe");
    // The one command line is the one the fake editor added, since AddPath gave none.
    EXPECT_EQ(view_->Document()->GetAppCommandLineCount(3), 1);
    EXPECT_EQ(BlockRows(3)[1].value, "%ProgramFiles%\\a.exe");
    EXPECT_TRUE(Button("btnEdit3"));
}

// Long values never push the row buttons out of reach: they are shortened in their cell, the
// whole text is the tool tip, and the page never needs scrolling sideways.
TEST_F(ConfigViewTest, LongValuesAreShortenedAndTheButtonsStayInView) {
    // A 300-character directory with a distinct tail, and a 500-character command line.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\tail.exe";
    AddPath(longPath, {std::wstring(500, L'y')});
    view_->RefreshPage();
    // Each width is tried in turn. At 420 the page is much narrower than either value.
    for (const int width : {800, 420}) {
        SCOPED_TRACE(width);
        frame_->SetClientSize(width, 600);
        PumpEvents();
        view_->Update();
        // The virtual width never exceeds the client width, so there is no horizontal scroll bar.
        EXPECT_LE(view_->GetVirtualSize().x, view_->GetClientSize().x);
        for (const char* name : {"btnEdit1", "btnDelete1"}) {
            const auto button = Button(name);
            ASSERT_TRUE(button);
            // Both rects are in client coordinates, so each button has to lie wholly inside the
            // visible area.
            EXPECT_TRUE(wxRect(view_->GetClientSize()).Contains(button->rect)) << name;
        }
        const std::vector<ShownRow> rows = BlockRows(1);
        const ShownRow* name = FindRow(rows, PageRowKind::Name);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->fullValue, wxString(longPath));
        EXPECT_NE(name->value, name->fullValue);
        EXPECT_TRUE(name->value.StartsWith("C:\\xxx"));
        // The value keeps its beginning and its end, so it is shortened in the middle.
        EXPECT_TRUE(name->value.EndsWith("tail.exe")) << "shortened in the middle";

        // valueRect is in page coordinates. It goes to client and then to screen coordinates, at a
        // point 20 pixels into the cell.
        const wxPoint over =
            view_->CalcScrolledPosition(name->valueRect.GetPosition() + wxPoint(20, 5));
        wxUIActionSimulator().MouseMove(view_->ClientToScreen(over));
        // Hovering the shortened value shows the whole path as the tool tip.
        ASSERT_TRUE(PumpUntil([&] { return view_->GetToolTipText() == wxString(longPath); }));
    }
}

// The page shows a file's text as the workstations read it, in their code page, and a byte it
// does not define as its value in angle brackets; the bytes are written back as they were.
TEST_F(ConfigViewTest, TextIsShownInTheWorkstationsCodePageAndKeptAsIs) {
    AddPath(L"C:\\a.exe");
    // Raw bytes stored as the name, bypassing any conversion.
    view_->Document()->Pairs().addPair("Application1_name", "caf\xE9 \x93x\x94 \x81.exe");
    view_->RefreshPage();
    view_->Update();
    // The test expects 0xE9 to show as é, 0x93 and 0x94 as curly quotes, and 0x81, left undefined,
    // as its value between U+27E8 and U+27E9.
    EXPECT_EQ(BlockRows(1)[1].value, wxString(L"café “x” \u27E881\u27E9.exe"));
    // The document keeps the bytes it was given, whatever the page shows.
    EXPECT_EQ(Name(1), "caf\xE9 \x93x\x94 \x81.exe");
    // Runs only where the process can switch code pages. Under 1251 the same bytes read as
    // different characters.
    if (testing_support::CodePagesCanBeChosen()) {
        const testing_support::CodePageInUse cyrillic(1251);
        view_->RefreshPage();
        view_->Update();
        EXPECT_EQ(BlockRows(1)[1].value, wxString(L"caf\u0439 \u201Cx\u201D \u0403.exe"));
    }

    testing_support::TempDir dir;
    // The written file holds the original bytes, with a CRLF line end.
    ASSERT_TRUE(view_->WriteDocument((dir / "site.cfg").wstring()));
    EXPECT_NE(testing_support::ReadFileBytes(dir / "site.cfg")
                  .find("Application1_name=caf\xE9 \x93x\x94 \x81.exe\r\n"),
              std::string::npos);
}

TEST_F(ConfigViewTest, AnOverstatedCountBuildsNoMoreThanTheDocumentHolds) {
    AddPath(L"C:\\a.exe");
    // 100000 unrelated pairs make the document large without adding any application.
    for (int junk = 0; junk < 100000; ++junk)
        view_->Document()->Pairs().addPair("Junk" + std::to_string(junk), "x");
    // The stated count is INT32_MAX, while only one application is really held.
    view_->Document()->Pairs().addPair("Applications", "2147483647");
    view_->RefreshPage();
    view_->Update();
    // The count line shows the stated number as it is, while only one block is built.
    EXPECT_TRUE(view_->ToText().Contains("Applications: 2147483647"));
    EXPECT_TRUE(Button("btnEdit1"));
    EXPECT_FALSE(Button("btnEdit2"));
    // A page holding one block stays under 2000 pixels high.
    EXPECT_LT(view_->GetVirtualSize().y, 2000);
}

TEST_F(ConfigViewTest, LoadRuleForEditRebuildsTheRecord) {
    // A hash rule with a source and one command line, to see that each field comes back when the
    // record is loaded.
    CRule hash;
    hash.SetRuleType(RULE_TYPE_HASH);
    hash.SetSource(L"/opt/tool");
    hash.SetHashText("0x00112233445566778899aabbccddeeff00112233");
    hash.AddCommandLine(L"tool --x");
    ASSERT_TRUE(view_->Document()->AddApplication(hash));
    // Application 2 exists only as a rule type the loader does not know.
    view_->Document()->Pairs().addPair("Application2_ruleType", "script");

    CRule loaded;
    ASSERT_TRUE(view_->LoadRuleForEdit(loaded, 1));
    EXPECT_EQ(loaded.GetRuleType(), RULE_TYPE_HASH);
    EXPECT_EQ(loaded.GetHashText(), "0x00112233445566778899aabbccddeeff00112233");
    EXPECT_EQ(loaded.GetSource(), L"/opt/tool");
    EXPECT_EQ(loaded.GetCommandLine(0), L"tool --x");

    CRule unknown;
    // Loading an unknown rule type shows the developer error and returns false.
    wxTEST_DIALOG(EXPECT_FALSE(view_->LoadRuleForEdit(unknown, 2)),
                  ExpectMessage("Developer Error: unknown rule type."));
}

TEST_F(ConfigViewTest, EditReadsOnlyTheCommandLinesTheDocumentHolds) {
    AddPath(L"C:\\a.exe", {L"first", L"second"});
    view_->Document()->Pairs().addPair("Application1_CommandLine4", "fourth");
    // A count of 5, and INT32_MAX, both overstate what is stored.
    for (const char* count : {"5", "2147483647"}) {
        SCOPED_TRACE(count);
        view_->Document()->Pairs().addPair("Application1_CommandLines", count);
        CRule loaded;
        ASSERT_TRUE(view_->LoadRuleForEdit(loaded, 1));
        // Exactly the three stored lines are loaded, in number order, skipping the missing third.
        ASSERT_EQ(loaded.GetCommandLineCount(), 3);
        EXPECT_EQ(loaded.GetCommandLine(0), L"first");
        EXPECT_EQ(loaded.GetCommandLine(1), L"second");
        EXPECT_EQ(loaded.GetCommandLine(2), L"fourth");
    }
}

// The open fails on a file with no signature, and the open document stays as it was.
TEST_F(ConfigViewTest, FailedOpenKeepsThePreviousDocument) {
    AddPath(L"C:\\a.exe");
    testing_support::TempDir dir;
    // The save gives the document its title, previous.cfg.
    ASSERT_TRUE(view_->SaveDocument((dir / "previous.cfg").wstring()));
    // The modified flag is set by hand to check that a failed open does not clear it.
    view_->SetModified(true);
    testing_support::WriteFileBytes(dir / "unsigned.cfg", "ProductName=x\r\n");
    EXPECT_FALSE(view_->LoadDocument((dir / "unsigned.cfg").wstring()));
    EXPECT_EQ(view_->FileTitle(), L"previous.cfg");
    // The title, the modified flag and the contents all stay as they were.
    EXPECT_TRUE(view_->IsModified());
    EXPECT_EQ(Name(1), "C:\\a.exe");
}

// Round trip: write, start a new document, and open the file again.
TEST_F(ConfigViewTest, WrittenDocumentOpensWithItsApplications) {
    AddPath(L"C:\\a.exe");
    testing_support::TempDir dir;
    const std::wstring path = (dir / "site.cfg").wstring();
    ASSERT_TRUE(view_->WriteDocument(path));
    view_->NewDocument();
    ASSERT_TRUE(view_->LoadDocument(path));
    EXPECT_EQ(Name(1), "C:\\a.exe");
    EXPECT_EQ(view_->FileTitle(), L"site.cfg");
    // A freshly opened file counts as unmodified, and its title is the file name.
    EXPECT_FALSE(view_->IsModified());
    EXPECT_TRUE(Button("btnDelete1"));
    EXPECT_EQ(BlockRows(1)[1].value, "C:\\a.exe");
}

namespace {
// The document's pairs as text lines, compared before and after the refused edit.
std::vector<std::string> PairLines(const CConfigManager& document) {
    return testing_support::PairLines(document.Pairs());
}
}  // namespace

// An edit whose new record the document refuses (a command line with a line break) keeps the
// application as it was: the old one goes only once the new one is in.
TEST_F(ConfigViewTest, AnEditTheDocumentRefusesKeepsTheApplication) {
    // Three applications, each with the command line "x".
    for (const wchar_t* path : {L"C:\\a.exe", L"C:\\b.exe", L"C:\\c.exe"}) AddPath(path, {L"x"});
    view_->RefreshPage();
    const std::vector<std::string> before = PairLines(*view_->Document());
    int calls = 0;
    // The replacement editor adds a command line with CRLF and answers OK.
    view_->SetRuleEditor([&](CRule& rule) {
        ++calls;
        rule.AddCommandLine(L"first line\r\nsecond line");
        return wxID_OK;
    });
    PointAt("btnEdit2");
    wxTEST_DIALOG(view_->OnEditApplication(),
                  ExpectMessage("This application cannot be added: its name, rule value, source or "
                                "one of its command lines contains a line break or a zero "
                                "character, which a configuration file cannot hold."));
    PumpEvents();
    EXPECT_EQ(calls, 1);
    // The pairs are unchanged, so the old record was not removed before the new one was refused.
    EXPECT_EQ(PairLines(*view_->Document()), before);
    EXPECT_EQ(Name(2), "C:\\b.exe");
    EXPECT_EQ(BlockRows(2)[1].value, "C:\\b.exe");
    // A refused edit does not mark the document modified.
    EXPECT_FALSE(view_->IsModified());
}

namespace {
std::string TestKey(const char* name) {
    // VELMORA_TEST_DATA is the directory holding the test data, and the keys live in its keys
    // folder.
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/keys/" + name);
}

// The administrator's key pair in the key state, as key discovery leaves it, while it lives.
class AdministratorKeysInUse : public testing_support::KeyStateFixture {
public:
    // Loads the DER-encoded private and public key from the test data and hands them to
    // KeyStateFixture.
    AdministratorKeysInUse()
        : KeyStateFixture(TestKey("rsa2048-private.der"), TestKey("rsa2048-public.der")) {}
};
}  // namespace

// A file signed with the default key, opened while the administrator's key is in use, is to be
// signed again with the administrator's key: the view marks it modified, so that closing asks
// to save it, and saving it signs it with that key.
TEST_F(ConfigViewTest, AFileSignedWithTheDefaultKeyOpensModifiedToBeSignedAgain) {
    // The file is written while noKeys lives, then opened under the administrator's keys.
    AddPath(L"C:\\a.exe");
    testing_support::TempDir dir;
    const std::wstring path = (dir / "site.cfg").wstring();
    {
        const testing_support::KeyStateFixture noKeys;  // no private key: the default key signs
        ASSERT_TRUE(view_->WriteDocument(path));
    }

    // Stays in use to the end of the test, for the open and the save that follow.
    AdministratorKeysInUse keys;
    bool opened = false;
    // The open is assigned inside the macro because wxTEST_DIALOG takes a statement, and the
    // warning is answered with its default.
    wxTEST_DIALOG(opened = view_->LoadDocument(path),
                  ExpectMessage("This configuration file was signed with the default key, not "
                                "with your private key. When you save it, it will be signed "
                                "with your private key."));
    ASSERT_TRUE(opened);
    // The file opens modified, so that closing it asks to save.
    EXPECT_TRUE(view_->IsModified());
    EXPECT_EQ(Name(1), "C:\\a.exe");

    // Saved, it carries the administrator's signature and opens without the warning.
    ASSERT_TRUE(view_->WriteDocument(path));
    // The second open has no wxTEST_DIALOG, because it is expected to show no warning.
    view_->NewDocument();
    ASSERT_TRUE(view_->LoadDocument(path));
    EXPECT_FALSE(view_->IsModified());
    // After the save, the file carries the administrator's signature, not the default key's.
    EXPECT_FALSE(view_->Document()->IsSignedWithDefaultKey());
    EXPECT_EQ(Name(1), "C:\\a.exe");
}
