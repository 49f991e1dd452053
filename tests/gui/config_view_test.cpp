// The configuration view: its page buttons add, edit and delete applications, the page is
// rebuilt from the queue after each change, and a failed open changes nothing.
#include "view/config_view.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "config/config_manager.h"
#include "config/rule.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"

namespace {

// Stands in for the rule editor: fills the record as a user would and answers OK or Cancel.
struct FakeEditor {
    int calls = 0;
    int answer = wxID_OK;
    std::wstring path = L"C:\\Tools\\new.exe";
    std::vector<std::wstring> seenPaths;

    CHtmlConfigView::RuleEditor Editor() {
        return [this](CRule& rule) {
            ++calls;
            seenPaths.push_back(rule.GetPath());
            if (rule.GetRuleType() == RULE_TYPE_NONE) {
                rule.SetRuleType(RULE_TYPE_PATH);
                rule.SetPath(path);
            }
            rule.AddCommandLine(L"edited");
            rule.EncodePath();
            return answer;
        };
    }
};

class ConfigViewTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(800, 700));
        view_ = new CHtmlConfigView(frame_);
        view_->SetRuleEditor(editor_.Editor());
        frame_->Show();
        view_->NewDocument();
        PumpEvents();
    }
    void TearDown() override {
        frame_->Destroy();
        PumpEvents();
    }

    void AddPath(const std::wstring& path) {
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(path);
        rule.EncodePath();
        ASSERT_TRUE(view_->Document()->AddApplication(rule));
    }
    std::string Name(int app) {
        std::string name;
        view_->Document()->GetAppName(app, name);
        return name;
    }
    std::vector<wxString> RowButtonNames() {
        std::vector<wxString> names;
        for (wxWindow* control : view_->AttachedRowButtons())
            names.push_back(control ? control->GetName() : wxString("(none)"));
        return names;
    }
    // Puts the mouse over the middle of a page button and lets the window catch up.
    void PointAt(const wxString& name) {
        view_->Update();
        wxWindow* control = view_->GetDlgItemByName(name);
        ASSERT_NE(control, nullptr) << name;
        wxUIActionSimulator().MouseMove(control->GetScreenRect().GetPosition() +
                                        control->GetSize() / 2);
        PumpUntil([&] { return CHtmlConfigView::IsOver(control, wxGetMousePosition()); });
    }

    FakeEditor editor_;
    wxFrame* frame_ = nullptr;
    CHtmlConfigView* view_ = nullptr;
};

}  // namespace

TEST_F(ConfigViewTest, NewDocumentShowsTheAddButtonAndNoRows) {
    ASSERT_NE(view_->AttachedAddButton(), nullptr);
    EXPECT_EQ(view_->AttachedAddButton()->GetName(), "btnAdd");
    EXPECT_TRUE(view_->AttachedRowButtons().empty());
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ConfigViewTest, ReleasingTheMouseOverAddRunsTheEditorAndRebuildsThePageFromTheQueue) {
    PointAt("btnAdd");
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return editor_.calls == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return view_->AttachedRowButtons().size() == 2; }));
    EXPECT_EQ(RowButtonNames(), (std::vector<wxString>{"btnDelete1", "btnEdit1"}));
    EXPECT_EQ(Name(1), "C:\\Tools\\new.exe");
    EXPECT_TRUE(view_->IsModified());
}

TEST_F(ConfigViewTest, PageIsRebuiltOnlyWhenTheQueuedRefreshRuns) {
    PointAt("btnAdd");
    view_->OnAddApplication();
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 1);
    EXPECT_TRUE(view_->AttachedRowButtons().empty());  // still the old page
    PumpEvents();
    EXPECT_EQ(view_->AttachedRowButtons().size(), 2u);
}

TEST_F(ConfigViewTest, CancelledEditorChangesNothing) {
    editor_.answer = wxID_CANCEL;
    PointAt("btnAdd");
    view_->OnAddApplication();
    PumpEvents();
    EXPECT_EQ(editor_.calls, 1);
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 0);
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ConfigViewTest, KeyboardActivationOfAPageButtonDoesNothing) {
    wxCommandEvent click(wxEVT_BUTTON, view_->AttachedAddButton()->GetId());
    click.SetEventObject(view_->AttachedAddButton());
    view_->AttachedAddButton()->GetEventHandler()->ProcessEvent(click);
    PumpEvents();
    EXPECT_EQ(editor_.calls, 0);
}

TEST_F(ConfigViewTest, HitTestTakesOnePixelMoreRightAndBelow) {
    wxWindow* add = view_->AttachedAddButton();
    const wxPoint origin = add->ClientToScreen(wxPoint(0, 0));
    const wxSize size = add->GetClientSize();
    EXPECT_TRUE(CHtmlConfigView::IsOver(add, origin));
    EXPECT_TRUE(CHtmlConfigView::IsOver(add, origin + size));
    EXPECT_FALSE(CHtmlConfigView::IsOver(add, origin + size + wxSize(1, 0)));
    EXPECT_FALSE(CHtmlConfigView::IsOver(add, origin + size + wxSize(0, 1)));
    EXPECT_FALSE(CHtmlConfigView::IsOver(add, origin - wxPoint(1, 0)));
    EXPECT_FALSE(CHtmlConfigView::IsOver(nullptr, origin));
}

TEST_F(ConfigViewTest, DeletingTheFirstOfThreeRenumbersTheButtons) {
    for (const wchar_t* path : {L"C:\\a.exe", L"C:\\b.exe", L"C:\\c.exe"}) AddPath(path);
    view_->RefreshPage();
    PointAt("btnDelete1");
    wxTEST_DIALOG(view_->OnDeleteApplication(),
                  ExpectMessage("Do you really want to delete C:\\a.exe ?", wxID_YES));
    PumpEvents();
    EXPECT_EQ(RowButtonNames(),
              (std::vector<wxString>{"btnDelete1", "btnEdit1", "btnDelete2", "btnEdit2"}));
    EXPECT_EQ(Name(1), "C:\\b.exe");
    EXPECT_EQ(Name(2), "C:\\c.exe");
    EXPECT_TRUE(view_->IsModified());
}

TEST_F(ConfigViewTest, DeleteAnsweredNoOrWithoutANameAsksConfirmDelete) {
    AddPath(L"C:\\a.exe");
    view_->Document()->Pairs().removePair("Application1_name");
    view_->RefreshPage();
    PointAt("btnDelete1");
    wxTEST_DIALOG(view_->OnDeleteApplication(), ExpectMessage("Confirm delete?", wxID_NO));
    PumpEvents();
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 1);
    EXPECT_FALSE(view_->IsModified());
}

TEST_F(ConfigViewTest, TheRowUnderTheMouseDecidesWhichApplication) {
    for (const wchar_t* path : {L"C:\\a.exe", L"C:\\b.exe"}) AddPath(path);
    view_->RefreshPage();
    PointAt("btnEdit2");  // the release lands on row 2, whichever delete button saw it
    wxTEST_DIALOG(view_->OnDeleteApplication(),
                  ExpectMessage("Do you really want to delete C:\\b.exe ?", wxID_YES));
    EXPECT_EQ(Name(1), "C:\\a.exe");
    EXPECT_EQ(view_->Document()->GetApplicationCount(), 1);
}

TEST_F(ConfigViewTest, EditingTheFirstOfThreeMovesItToTheEnd) {
    for (const wchar_t* path : {L"%ProgramFiles%\\a.exe", L"C:\\b.exe", L"C:\\c.exe"}) AddPath(path);
    view_->RefreshPage();
    PointAt("btnEdit1");
    view_->OnEditApplication();
    PumpEvents();
    EXPECT_EQ(editor_.seenPaths, std::vector<std::wstring>{L"%ProgramFiles%\\a.exe"});
    EXPECT_EQ(Name(1), "C:\\b.exe");
    EXPECT_EQ(Name(3), "%ProgramFiles%\\a.exe");
    std::string value;
    view_->Document()->GetAppRuleValue(3, value);
    EXPECT_EQ(value, "*p\\a.exe");
    EXPECT_EQ(view_->Document()->GetAppCommandLineCount(3), 1);
    EXPECT_EQ(view_->AttachedRowButtons().size(), 6u);
}

TEST_F(ConfigViewTest, LoadRuleForEditRebuildsTheRecord) {
    CRule hash;
    hash.SetRuleType(RULE_TYPE_HASH);
    hash.SetSource(L"/opt/tool");
    hash.SetHashText("0x00112233445566778899aabbccddeeff00112233");
    hash.AddCommandLine(L"tool --x");
    ASSERT_TRUE(view_->Document()->AddApplication(hash));
    view_->Document()->Pairs().addPair("Application2_ruleType", "script");

    CRule loaded;
    ASSERT_TRUE(view_->LoadRuleForEdit(loaded, 1));
    EXPECT_EQ(loaded.GetRuleType(), RULE_TYPE_HASH);
    EXPECT_EQ(loaded.GetHashText(), "0x00112233445566778899aabbccddeeff00112233");
    EXPECT_EQ(loaded.GetSource(), L"/opt/tool");
    EXPECT_EQ(loaded.GetCommandLine(0), L"tool --x");

    CRule unknown;
    wxTEST_DIALOG(EXPECT_FALSE(view_->LoadRuleForEdit(unknown, 2)),
                  ExpectMessage("Developer Error: unknown rule type."));
}

TEST_F(ConfigViewTest, FailedOpenKeepsThePreviousDocument) {
    AddPath(L"C:\\a.exe");
    view_->SetDocumentName(L"/tmp/previous.cfg", L"previous.cfg");
    view_->SetModified(true);
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir / "unsigned.cfg", "ProductName=x\r\n");
    EXPECT_FALSE(view_->LoadDocument((dir / "unsigned.cfg").wstring(), L"unsigned.cfg"));
    EXPECT_EQ(view_->FileTitle(), L"previous.cfg");
    EXPECT_TRUE(view_->IsModified());
    EXPECT_EQ(Name(1), "C:\\a.exe");
}

TEST_F(ConfigViewTest, WrittenDocumentOpensWithItsApplications) {
    AddPath(L"C:\\a.exe");
    testing_support::TempDir dir;
    const std::wstring path = (dir / "site.cfg").wstring();
    ASSERT_TRUE(view_->WriteDocument(path));
    view_->NewDocument();
    ASSERT_TRUE(view_->LoadDocument(path, L"site.cfg"));
    EXPECT_EQ(Name(1), "C:\\a.exe");
    EXPECT_EQ(view_->FileTitle(), L"site.cfg");
    EXPECT_FALSE(view_->IsModified());
    EXPECT_EQ(view_->AttachedRowButtons().size(), 2u);
}
