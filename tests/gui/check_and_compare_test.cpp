// Check Configuration, the check before every save, and Compare With, end to end: the real
// frame, view and dialogs, scripted the way a user works them.
#include "app/document_commands.h"

// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/console_window_fixture.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/findings_dlg_testing.h"
// clang-format on
#include <wx/filedlg.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "dialogs/comparison_window.h"
#include "tests/support/test_support.h"
#include "ui/engine_host.h"
#include "ui/help.h"
#include "view/application_table.h"
#include "view/config_view.h"

using namespace dlg_testing;

namespace {

// A path rule as the rule editor stores it: the path shown as the name, encoded as the value.
struct PathRule {
    std::wstring path, encoded;
    std::vector<std::wstring> commandLines = {};
};

PathRule ToolRule(int n, std::vector<std::wstring> commandLines = {}) {
    const std::wstring folder = L"Tool" + std::to_wstring(n);
    return {L"%ProgramFiles%\\" + folder + L"\\tool.exe", L"?o*p\\" + folder + L"\\tool.exe",
            std::move(commandLines)};
}
// The findings these make are errors, warnings and notes, one of each kind.
const PathRule kBroadRecursiveRule = {L"%SystemRoot%\\*.exe", L"?r?o*r\\*.exe"};
const PathRule kVendorRule = {L"%ProgramFiles%\\Vendor\\*.exe", L"?r*p\\Vendor\\*.exe"};
const PathRule kCoveredRule = {L"%ProgramFiles%\\Vendor\\bin\\tool.exe",
                               L"*p\\Vendor\\bin\\tool.exe"};

class CheckAndCompareTest : public ConsoleWindowTest {
protected:
    CConfigManager& Document() { return *View().Document(); }
    std::wstring Path(const std::string& name) { return (dir_ / name).wstring(); }

    // A new document of these applications, shown and modified, as the rule editor leaves it.
    void NewDocument(const std::vector<PathRule>& rules) {
        Commands().New();
        Add(rules);
    }
    void Add(const std::vector<PathRule>& rules) {
        for (const PathRule& added : rules) {
            CRule rule;
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(added.path);
            rule.SetEncodedPath(added.encoded);
            for (const std::wstring& line : added.commandLines) rule.AddCommandLine(line);
            ASSERT_TRUE(Document().AddApplication(rule));
        }
        View().SetModified(true);
        View().RefreshPage();
        PumpEvents();
    }

    void SaveAs(const std::string& name) {
        wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path(name)),
                      ExpectMessage(wxString(Path(name)) +
                                        "\nThis file does not exist.\nDo you want to create it?",
                                    wxID_YES));
        ASSERT_FALSE(View().IsModified());
    }

    // Whether application app's block stands whole in the view.
    bool InView(int32_t app) {
        const wxRect block = View().Table()->BlockRect(app);
        const wxRect shown(View().CalcUnscrolledPosition(wxPoint(0, 0)), View().GetClientSize());
        return block.y >= shown.y && block.GetBottom() <= shown.GetBottom();
    }

    // The list Check Configuration leaves open beside the main window; null when none is.
    CLintFindingsDlg* OpenFindings() {
        for (wxWindow* child : frame_->GetChildren())
            if (auto* findings = dynamic_cast<CLintFindingsDlg*>(child);
                findings && findings->IsShown() && !findings->IsBeingDeleted())
                return findings;
        return nullptr;
    }
    std::vector<CComparisonWindow*> ComparisonWindows() {
        std::vector<CComparisonWindow*> windows;
        for (wxWindow* child : frame_->GetChildren())
            if (auto* window = dynamic_cast<CComparisonWindow*>(child)) windows.push_back(window);
        return windows;
    }

    testing_support::TempDir dir_;
};

}  // namespace

TEST_F(CheckAndCompareTest, CheckListsTheFindingsErrorsFirstAndGoToShowsTheApplication) {
    // 1 covers 2 (a note), 29 repeats 3 (a warning), 30 is recursive on %SystemRoot% (an error).
    std::vector<PathRule> rules = {kVendorRule, kCoveredRule};
    for (int n = 3; n <= 28; ++n) rules.push_back(ToolRule(n));
    rules.push_back(ToolRule(3));
    rules.push_back(kBroadRecursiveRule);
    NewDocument(rules);
    ASSERT_FALSE(InView(30));

    Commands().CheckConfiguration();
    PumpEvents();
    CLintFindingsDlg* dialog = OpenFindings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Summary(*dialog).find(L"The check found 1 error(s), 1 warning(s), 1 note(s)"), 0u)
        << Summary(*dialog);
    const auto rows = Rows(*dialog);
    EXPECT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::wstring>> leading = {
        {L"error", L"recursive-broad-folder", L"30", L"%SystemRoot%\\*.exe"},
        {L"warning", L"duplicate-path", L"29", L"%ProgramFiles%\\Tool3\\tool.exe"},
        {L"note", L"covered-by-recursive", L"2", L"%ProgramFiles%\\Vendor\\bin\\tool.exe"},
    };
    for (size_t i = 0; i < rows.size() && i < leading.size(); ++i) {
        EXPECT_EQ(std::vector<std::wstring>(rows[i].begin(), rows[i].begin() + 4), leading[i]);
        EXPECT_FALSE(rows[i][4].empty()) << "the advice";
    }
    // The first row is chosen at the start, its advice shown in full.
    EXPECT_EQ(Text(*dialog, CLintFindingsDlg::IDC_ADVICE), rows[0][4]);
    EXPECT_TRUE(ChooseRow(*dialog, 2));
    EXPECT_EQ(Text(*dialog, CLintFindingsDlg::IDC_ADVICE), rows[2][4]);

    // A double-click selects the application and shows it; the list stays open.
    EXPECT_TRUE(ChooseRow(*dialog, 0, /*activate=*/true));
    PumpEvents();
    EXPECT_TRUE(InView(30));
    EXPECT_EQ(View().SelectedApplication(), 30);
    EXPECT_EQ(Document().GetApplicationCount(), 30) << "checking changes nothing";
    EXPECT_TRUE(View().IsModified());
    ASSERT_EQ(OpenFindings(), dialog);

    // Go To with the note's row goes back up to application 2, one click away.
    ChooseRow(*dialog, 2);
    EXPECT_TRUE(Click(*dialog, CLintFindingsDlg::IDC_GO_TO));
    PumpEvents();
    EXPECT_TRUE(InView(2));
    EXPECT_FALSE(InView(30));
    EXPECT_EQ(View().SelectedApplication(), 2);
    ASSERT_EQ(OpenFindings(), dialog);

    // Another check replaces the list; OK closes it.
    Commands().CheckConfiguration();
    PumpEvents();
    dialog = OpenFindings();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Click(*dialog, CLintFindingsDlg::IDC_OK));
    PumpEvents();
    EXPECT_EQ(OpenFindings(), nullptr);

    // A new document closes the findings of the one it replaces.
    Commands().CheckConfiguration();
    PumpEvents();
    ASSERT_TRUE(OpenFindings());
    View().SetModified(false);
    Commands().New();
    PumpEvents();
    EXPECT_EQ(OpenFindings(), nullptr);
}

TEST_F(CheckAndCompareTest, CheckOfACleanDocumentSaysNoProblemsFound) {
    wxTEST_DIALOG(Commands().CheckConfiguration(), ExpectMessage("Nothing to check."));
    NewDocument({ToolRule(1, {L"tool.exe /a"}), ToolRule(2)});
    const FindingsScript script = [](CLintFindingsDlg& dialog) {
        EXPECT_EQ(Summary(dialog), L"No problems found.");
        EXPECT_TRUE(Rows(dialog).empty());
        EXPECT_FALSE(IsEnabled(dialog, CLintFindingsDlg::IDC_GO_TO));
        EXPECT_FALSE(dialog.FindWindow(CLintFindingsDlg::IDC_CANCEL)) << "nothing to cancel";
        CapturedUrls urls;
        EXPECT_TRUE(Click(dialog, CLintFindingsDlg::IDC_HELP));
        EXPECT_EQ(urls.Urls(), std::vector<std::string>{HelpAddress(kHelpChecking)});
        EXPECT_TRUE(Click(dialog, CLintFindingsDlg::IDC_OK));
        return 0;
    };
    Commands().CheckConfiguration();
    PumpEvents();
    CLintFindingsDlg* findings = OpenFindings();
    ASSERT_TRUE(findings);
    script(*findings);
    PumpEvents();
    EXPECT_EQ(OpenFindings(), nullptr);
}

// Every road to a save meets the check first; Cancel there writes nothing and keeps the
// document as it was, unsaved.
TEST_F(CheckAndCompareTest, CancelAtTheCheckBeforeASaveWritesNothingAndKeepsTheDocument) {
    NewDocument({ToolRule(1)});
    SaveAs("site.cfg");
    const std::string saved = testing_support::ReadFileBytes(dir_ / "site.cfg");
    Add({kBroadRecursiveRule});

    const FindingsScript cancel = [](CLintFindingsDlg& dialog) {
        EXPECT_EQ(Summary(dialog),
                  L"Before saving, the check found 1 error(s), 0 warning(s), 0 note(s). Save the "
                  L"configuration anyway?");
        EXPECT_EQ(Rows(dialog).at(0).at(1), L"recursive-broad-folder");
        auto* cancelButton = dialog.FindWindow(CLintFindingsDlg::IDC_CANCEL);
        EXPECT_TRUE(cancelButton && cancelButton == dialog.GetDefaultItem())
            << "Enter must not save";
        EXPECT_TRUE(Click(dialog, CLintFindingsDlg::IDC_CANCEL));
        return Result(dialog);
    };
    const wxString question = "Save changes to site.cfg ?";
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"Save",
         [&] { wxTEST_DIALOG(Commands().Save(), wxExpectModal<CLintFindingsDlg>(cancel)); }},
        {"Save As",
         [&] { wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<CLintFindingsDlg>(cancel)); }},
        {"Yes to the question before New",
         [&] {
             wxTEST_DIALOG(Commands().New(), ExpectMessage(question, wxID_YES),
                           wxExpectModal<CLintFindingsDlg>(cancel));
         }},
        {"Yes to the question before closing",
         [&] {
             wxTEST_DIALOG(frame_->Close(), ExpectMessage(question, wxID_YES),
                           wxExpectModal<CLintFindingsDlg>(cancel));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        road.run();
        PumpEvents();
        ASSERT_TRUE(frame_) << "the window stays open";
        EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), saved);
        EXPECT_TRUE(View().IsModified());
        EXPECT_EQ(View().FilePath(), Path("site.cfg"));
        EXPECT_EQ(Document().GetApplicationCount(), 2);
    }
    // The question still stands before the changes could go.
    wxTEST_DIALOG(Commands().Open(), ExpectMessage(question, wxID_CANCEL));
}

TEST_F(CheckAndCompareTest, SaveAnywayWritesAndNotesAloneDoNotAsk) {
    NewDocument({ToolRule(1)});
    SaveAs("site.cfg");
    const std::string before = testing_support::ReadFileBytes(dir_ / "site.cfg");
    Add({ToolRule(1)});  // a warning: the same path twice
    wxTEST_DIALOG(Commands().Save(), wxExpectModal<CLintFindingsDlg>(
                                         Press<CLintFindingsDlg>(CLintFindingsDlg::IDC_OK)));
    EXPECT_FALSE(View().IsModified());
    EXPECT_NE(testing_support::ReadFileBytes(dir_ / "site.cfg"), before);
    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("site.cfg")));
    EXPECT_EQ(Document().GetApplicationCount(), 2);

    // A note alone: straight to the file dialog.
    NewDocument({kVendorRule, kCoveredRule});
    SaveAs("notes.cfg");
    EXPECT_EQ(View().FilePath(), Path("notes.cfg"));
}

TEST_F(CheckAndCompareTest, CompareWithShowsWhatChangedFromTheFileAndChangesNothing) {
    NewDocument({ToolRule(1, {L"tool.exe /a"}), ToolRule(2)});
    SaveAs("deployed.cfg");

    // The same policy: no differences.
    wxTEST_DIALOG(Commands().CompareWith(), wxExpectModal<wxFileDialog>(Path("deployed.cfg")));
    ASSERT_EQ(ComparisonWindows().size(), 1u);
    EXPECT_NE(ComparisonWindows()[0]->Page().ToText().Find("No differences"), wxNOT_FOUND);
    ComparisonWindows()[0]->Destroy();
    PumpEvents();

    // Unsaved changes of the window's document are what it is compared as.
    ASSERT_TRUE(Document().DeleteApplication(1));
    Add({ToolRule(1, {L"tool.exe <b>"}), ToolRule(3)});
    wxTEST_DIALOG(Commands().CompareWith(), wxExpectModal<wxFileDialog>(Path("deployed.cfg")));
    ASSERT_EQ(ComparisonWindows().size(), 1u);
    const CComparisonWindow& window = *ComparisonWindows()[0];
    EXPECT_EQ(window.GetTitle(), "Changes from deployed.cfg to deployed.cfg in the window");
    const wxString text = window.Page().ToText();
    for (const char* shown : {"From deployed.cfg to deployed.cfg in the window",
                              "Added applications (1)", "%ProgramFiles%\\Tool3\\tool.exe",
                              "Changed applications (1)", "tool.exe /a", "tool.exe <b>"})
        EXPECT_NE(text.Find(shown), wxNOT_FOUND) << shown << " in " << text;
    EXPECT_EQ(text.Find("Removed applications"), wxNOT_FOUND) << text;
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(Document().GetApplicationCount(), 3);
    EXPECT_EQ(View().FilePath(), Path("deployed.cfg"));

    // A file that does not verify: Open's message, and no comparison.
    testing_support::WriteFileBytes(dir_ / "bad.cfg", "ProductName=x\r\n\r\n-=00\r\n");
    wxTEST_DIALOG(
        Commands().CompareWith(), wxExpectModal<wxFileDialog>(Path("bad.cfg")),
        ExpectMessage(wxString("Error reading file. Is the configuration file signed?\n") +
                      Path("bad.cfg") +
                      ": signature does not verify with the default key (no "
                      "administrator's public key was found): another key signed it, "
                      "or its signature line was changed"));
    EXPECT_EQ(ComparisonWindows().size(), 1u);
    EXPECT_EQ(Document().GetApplicationCount(), 3);
}
