// File > History and the offer after a save that did not finish, end to end in the real window:
// a version comes back as a modified document, and only the next Save writes it.
#include "dialogs/history_dlg.h"

// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/console_window_fixture.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/dlg_testing.h"
// clang-format on
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/open_document.h"
#include "config/replaced_version.h"
#include "config/version_history.h"
#include "dialogs/comparison_window.h"
#include "platform/locale_text.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"

using namespace dlg_testing;
using testing_support::ReadFileBytes;

namespace dlg_testing {
using HistoryScript = std::function<int(CHistoryDlg&)>;

// Reads every cell of the versions list as text, one inner vector per row in list order. When the
// list control is not found the result is empty, because the loop condition tests the pointer
// before it counts items.
inline std::vector<std::vector<std::wstring>> Rows(CHistoryDlg& dialog) {
    std::vector<std::vector<std::wstring>> rows;
    auto* list = Find<wxListCtrl>(dialog, CHistoryDlg::IDC_VERSIONS);
    for (long row = 0; list && row < list->GetItemCount(); ++row) {
        std::vector<std::wstring>& columns = rows.emplace_back();
        for (int column = 0; column < list->GetColumnCount(); ++column)
            columns.push_back(list->GetItemText(row, column).ToStdWstring());
    }
    return rows;
}

// Selects and focuses one row of the versions list, so buttons that act on the selection see it.
// The assertion fails the test rather than touch a row past the end.
inline void SelectRow(CHistoryDlg& dialog, long row) {
    auto* list = Find<wxListCtrl>(dialog, CHistoryDlg::IDC_VERSIONS);
    ASSERT_TRUE(list && row < list->GetItemCount());
    // The same flags are given as the new state and as the mask, so both bits are set and the
    // item's other state bits stay as they were.
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}
}  // namespace dlg_testing

// Lets wxTEST_DIALOG accept a history dialog driven by a script. The harness calls OnInvoked when
// the code under test shows the dialog modally.
template <>
class wxExpectModal<CHistoryDlg> : public wxExpectModalBase<CHistoryDlg> {
public:
    explicit wxExpectModal(dlg_testing::HistoryScript script) : script_(std::move(script)) {}

protected:
    // Hands the dialog and its script to RunInModalLoop and returns what that gives back as the
    // dialog's return code.
    int OnInvoked(CHistoryDlg* dialog) const override {
        return dlg_testing::RunInModalLoop(*dialog, script_);
    }

private:
    // Held by value, so the script outlives the lambda or temporary it was built from.
    dlg_testing::HistoryScript script_;
};

namespace {

// Installs a version history rooted in the temporary folder's history directory around each
// console-window test.
class HistoryTest : public ConsoleWindowTest {
protected:
    void SetUp() override {
        // The history is installed before the base SetUp, so the window built there already finds
        // it.
        SetVersionHistory(std::make_unique<VersionHistory>((dir_ / "history").string()));
        ConsoleWindowTest::SetUp();
    }
    void TearDown() override {
        // Mirrors SetUp: the window is torn down while the history is still installed, and only
        // then is the history cleared.
        ConsoleWindowTest::TearDown();
        SetVersionHistory(nullptr);
    }
    // The one document path every test uses, inside the fixture's temporary folder.
    std::string File() const { return (dir_ / "site.cfg").string(); }
    // Dereferences the installed history, so it is only valid between SetUp and TearDown.
    VersionHistory& History() { return *CurrentVersionHistory(); }

    // site.cfg saved three times, with one, two and three applications: two versions kept.
    void SaveThreeTimes() {
        // A document separate from the window's writes the file, so the window later opens it
        // fresh from disk.
        OpenDocument writer;
        writer.New();
        for (const wchar_t* app : {L"%ProgramFiles%\\One\\one.exe", L"%ProgramFiles%\\Two\\two.exe",
                                   L"%ProgramFiles%\\Three\\three.exe"}) {
            // Each pass adds one more path rule and writes the whole document over the same path.
            // The file ends with three applications, and every write after the first replaces a
            // file the history keeps.
            ASSERT_TRUE(testing_support::AddPathRule(writer, app));
            ASSERT_TRUE(writer.Write(platform::LocaleToWide(File())).ok());
        }
    }

    testing_support::KeyStateFixture noKeys;  // the default pair signs and verifies
    testing_support::TempDir dir_;
};

TEST_F(HistoryTest, RestoreOpensAVersionModifiedAndOnlySaveWritesIt) {
    SaveThreeTimes();
    Commands().OpenFile(platform::LocaleToWide(File()));
    ASSERT_EQ(View().Document()->GetApplicationCount(), 3);
    // The file's bytes after the third save, kept to prove that restoring writes nothing to disk.
    const std::string three = ReadFileBytes(File());

    // Rows come newest first. The version the third save replaced shows 2 in the fourth column and
    // "1 added" in the fifth; the one the second save replaced shows 1.
    const HistoryScript restoreOldest = [](CHistoryDlg& dialog) {
        const auto rows = Rows(dialog);
        EXPECT_EQ(rows.size(), 2u);
        if (rows.size() == 2) {
            EXPECT_EQ(rows[0][3], L"2");
            EXPECT_EQ(rows[0][4], L"1 added");
            EXPECT_EQ(rows[1][3], L"1");
            // An rfind starting at position 0 can only match at the start, so this is a prefix
            // test on the third column.
            EXPECT_EQ(rows[0][2].rfind(L"default key ", 0), 0u) << rows[0][2];
        }
        auto* summary = Find<wxStaticText>(dialog, CHistoryDlg::IDC_SUMMARY);
        EXPECT_NE(summary->GetLabel().Find("The history holds "), wxNOT_FOUND);
        // Row 1 is the oldest kept version, the file with a single application.
        SelectRow(dialog, 1);
        EXPECT_TRUE(Click(dialog, CHistoryDlg::IDC_RESTORE));
        return Result(dialog);
    };
    wxTEST_DIALOG(Commands().ShowHistory(), wxExpectModal<CHistoryDlg>(restoreOldest));
    // Restoring swaps the window's document for the one-application version. It keeps the file
    // path, marks the document modified (the title gains an asterisk) and leaves the file exactly
    // as the third save wrote it.
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(View().Document()->GetApplicationCount(), 1);
    EXPECT_EQ(View().FilePath(), platform::LocaleToWide(File()));
    EXPECT_EQ(frame_->GetTitle(), "Velmora Professional : *site.cfg");
    EXPECT_EQ(ReadFileBytes(File()), three) << "nothing is written before Save";

    Commands().Save();  // the file is as the window read it: no question
    EXPECT_FALSE(View().IsModified());
    OpenDocument reopened;
    ASSERT_TRUE(reopened.Open(platform::LocaleToWide(File())));
    EXPECT_EQ(reopened.Document()->GetApplicationCount(), 1);
    // That Save kept the three-application file as a version, so three are now held, newest first.
    // Its summary "2 removed" describes the step from three applications to the one restored.
    const std::vector<KeptVersion> versions = History().VersionsOf(File());
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].summary, "2 removed");
}

TEST_F(HistoryTest, CompareShowsWhatChangedFromAVersionAndCloseDoesNothing) {
    SaveThreeTimes();
    Commands().OpenFile(platform::LocaleToWide(File()));
    // The newest kept version is the two-application file the third save replaced. Its replacement
    // time appears in the comparison window's title.
    const KeptVersion newest = History().VersionsOf(File()).at(0);

    // Cancel closes the dialog without touching the document.
    wxTEST_DIALOG(Commands().ShowHistory(),
                  wxExpectModal<CHistoryDlg>(Press<CHistoryDlg>(CHistoryDlg::IDC_CANCEL)));
    EXPECT_FALSE(View().IsModified());

    // Compare opens a comparison window that stays after the dialog ends. It is looked up by type
    // among the frame's children.
    wxTEST_DIALOG(Commands().ShowHistory(),
                  wxExpectModal<CHistoryDlg>(Press<CHistoryDlg>(CHistoryDlg::IDC_COMPARE)));
    CComparisonWindow* comparison = nullptr;
    for (wxWindow* child : frame_->GetChildren())
        if (auto* window = dynamic_cast<CComparisonWindow*>(child)) comparison = window;
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->GetTitle(),
              wxString("Changes from the version replaced " + ReplacedAtText(newest.replacedAt) +
                       " to site.cfg in the window"));
    // Over the console, whole on its screen.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // The window must lie wholly inside the first display's client area.
    const wxRect placed = comparison->GetScreenRect();
    EXPECT_TRUE(screen.Contains(placed)) << placed.x << "," << placed.y;
    // The frame's centre is its screen position plus half its size. For example, a frame at
    // (100,100) sized 801x601 gives (500,400), since integer halving drops the odd pixel; the
    // 2-pixel tolerance covers such rounding.
    const wxPoint centre = frame_->GetScreenRect().GetPosition() + frame_->GetSize() / 2;
    const wxPoint own = placed.GetPosition() + placed.GetSize() / 2;
    // Centring is only required when a window of this size, centred on the frame, would fit on the
    // screen; otherwise only containment is checked.
    if (screen.Contains(wxRect(centre - placed.GetSize() / 2, placed.GetSize()))) {
        EXPECT_LE(std::abs(own.x - centre.x), 2);
        EXPECT_LE(std::abs(own.y - centre.y), 2);
    }
    // The window holds three applications and the version two, so the page lists one added
    // application, the third.
    const wxString shown = comparison->Page().ToText();
    EXPECT_NE(shown.Find("Added applications (1)"), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find("three.exe"), wxNOT_FOUND) << shown;
    // Destroy on a top-level window is deferred, so events are pumped before checking that closing
    // the comparison left the document unmodified.
    comparison->Destroy();
    PumpEvents();
    EXPECT_FALSE(View().IsModified());
}

TEST_F(HistoryTest, AFileASaveLeftDamagedIsOfferedBackAsTheVersionItWasReplacing) {
    SaveThreeTimes();
    // The whole three-application file, used both as the kept version and as the source of the
    // damaged copy.
    const std::string whole = ReadFileBytes(File());
    // A save that kept what it replaced and was killed half-way through writing in place.
    VersionFacts facts;
    facts.replacedAt = 1765670000;
    facts.replacedBy = "host\\admin";
    // Keeping the whole file as a version with these facts, then cutting the file to half its
    // bytes, stands for a save that stopped while writing in place.
    ASSERT_TRUE(History().Keep(File(), whole, facts).ok());
    testing_support::WriteFileBytes(File(), whole.substr(0, whole.size() / 2));
    const std::wstring path = platform::LocaleToWide(File());
    // The exact question the console must ask. It is built from the path, the formatted
    // replacement time and the replacing account.
    const wxString question =
        wxString(path) +
        " does not open: a save of it did not finish, and may have left it damaged.\n"
        "The history holds the version that save was replacing, replaced " +
        ReplacedAtText(facts.replacedAt) +
        " by host\\admin.\nDo you want to restore it? It opens as a modified document; nothing "
        "is written until you save.";

    // No: the file is refused as any damaged file is, and nothing changes.
    wxTEST_DIALOG(Commands().OpenFile(path), ExpectMessage(question, wxID_NO),
                  ExpectMessageBox([](MessageBoxDialog& box) {
                      // Find returning 0 means the usual read error opens the message.
                      EXPECT_EQ(box.GetMessage().Find("Error reading file."), 0);
                      return wxID_OK;
                  }));
    // After refusing, the window holds no document at all.
    EXPECT_EQ(View().Document(), nullptr);

    // Answering Yes opens the kept version with its three applications, marked modified, while the
    // file on disk keeps the half-written bytes.
    wxTEST_DIALOG(Commands().OpenFile(path), ExpectMessage(question, wxID_YES));
    ASSERT_NE(View().Document(), nullptr);
    EXPECT_EQ(View().Document()->GetApplicationCount(), 3);
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(ReadFileBytes(File()), whole.substr(0, whole.size() / 2));

    Commands().Save();  // over the damaged file as the window found it: no question
    EXPECT_FALSE(View().IsModified());
    // Once saved, the file reads whole again and the history no longer reports an unfinished save
    // for it.
    EXPECT_TRUE(OpenDocument::Read(path)) << "the file is whole again";
    EXPECT_FALSE(History().UnfinishedSaveOf(File()));
}

}  // namespace
