// Add from Folder and drops on the page, end to end: the real frame, view, chooser and progress
// window, the chooser driven by a script as a user would work it.
#include "app/add_from_folder.h"

// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/console_window_fixture.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/dlg_testing.h"
// clang-format on
#include <wx/dnd.h>
#include <wx/listctrl.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "config/config_manager.h"
#include "dialogs/add_from_folder_dlg.h"
#include "tests/support/test_support.h"
#include "view/config_view.h"

using namespace dlg_testing;
using testing_support::WriteFileBytes;

namespace {
using FolderScript = std::function<int(CAddFromFolderDlg&)>;

const std::string kSha1OfAbc = "0xa9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha1OfMz = "0x439baa1b33514fb81632aaf44d16a9378c5664fc";
const std::string kSha1OfText = "0x372ea08cab33e71c02c651dbc83a474d32c676ea";

wxListCtrl& FileList(CAddFromFolderDlg& dialog) {
    return *Find<wxListCtrl>(dialog, CAddFromFolderDlg::IDC_FILE_LIST);
}

// Each row as "path | rule column | checked or not".
std::vector<std::wstring> Rows(CAddFromFolderDlg& dialog) {
    wxListCtrl& list = FileList(dialog);
    std::vector<std::wstring> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows.push_back((list.GetItemText(row, CAddFromFolderDlg::kFileColumn) + " | " +
                        list.GetItemText(row, CAddFromFolderDlg::kRuleColumn) +
                        (list.IsItemChecked(row) ? " | on" : " | off"))
                           .ToStdWstring());
    return rows;
}

// Checks only the rows whose path ends with one of names.
void KeepChecked(CAddFromFolderDlg& dialog, std::initializer_list<std::wstring> names) {
    wxListCtrl& list = FileList(dialog);
    for (long row = 0; row < list.GetItemCount(); ++row) {
        const std::wstring path = list.GetItemText(row).ToStdWstring();
        bool keep = false;
        for (const std::wstring& name : names) keep = keep || path.ends_with(name);
        list.CheckItem(row, keep);
    }
}
}  // namespace

// The chooser shown from wxTEST_DIALOG, a script driving it inside its modal loop.
template <>
class wxExpectModal<CAddFromFolderDlg> : public wxExpectModalBase<CAddFromFolderDlg> {
public:
    explicit wxExpectModal(FolderScript script) : script_(std::move(script)) {}

protected:
    int OnInvoked(CAddFromFolderDlg* dialog) const override {
        return RunInModalLoop(*dialog, script_);
    }

private:
    FolderScript script_;
};

namespace {
class AddFromFolderTest : public ConsoleWindowTest {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"tools/a.exe", "abc"},
                 {"tools/b.EXE", "MZ"},
                 {"tools/sub/c.exe", "abc"},
                 {"tools/readme.txt", "text"}}) {
            std::filesystem::create_directories((dir_ / name).parent_path());
            WriteFileBytes(dir_ / name, bytes);
        }
        ConsoleWindowTest::SetUp();
        Commands().New();
        PumpEvents();
    }

    std::wstring Path(const std::string& name) { return (dir_ / name).make_preferred().wstring(); }
    std::wstring Row(const std::string& name, const std::wstring& rule, bool on = true) {
        return Path(name) + L" | " + rule + (on ? L" | on" : L" | off");
    }

    // Each application as "hash source", in order.
    std::vector<std::string> Applications() {
        CConfigManager& document = *View().Document();
        std::vector<std::string> rules;
        for (int32_t app = 1; app <= document.GetApplicationCount(); ++app) {
            std::string value, source;
            document.GetAppRuleValue(app, value);
            document.GetAppRuleSource(app, source);
            rules.push_back(value + " " + source);
        }
        return rules;
    }
    std::string Source(const std::string& name) { return (dir_ / name).make_preferred().string(); }

    wxString StatusText() { return frame_->GetStatusBar()->GetStatusText(); }

    // As the frame runs it: its view, its dialogs' owner, its status bar.
    void AddExecutables(std::vector<std::wstring> folders) {
        ::AddExecutables(
            {*frame_, View(), [this](const wxString& text) { frame_->SetStatusText(text); }},
            std::move(folders), {});
    }

    wxFileDropTarget& DropTarget() {
        return *dynamic_cast<wxFileDropTarget*>(View().GetDropTarget());
    }

    testing_support::TempDir dir_;
};
}  // namespace

TEST_F(AddFromFolderTest, AddsTheFolderInOneStepAndSkipsTheSameHash) {
    const FolderScript script = [&](CAddFromFolderDlg& dialog) {
        EXPECT_EQ(Rows(dialog),
                  (std::vector<std::wstring>{Row("tools/a.exe", L""), Row("tools/b.EXE", L""),
                                             Row("tools/sub/c.exe", L"")}));
        EXPECT_TRUE(Click(dialog, CAddFromFolderDlg::IDC_OK));
        return Result(dialog);
    };
    wxTEST_DIALOG(AddExecutables({Path("tools")}), wxExpectModal<CAddFromFolderDlg>(script));
    PumpEvents();

    EXPECT_EQ(Applications(), (std::vector<std::string>{kSha1OfAbc + " " + Source("tools/a.exe"),
                                                        kSha1OfMz + " " + Source("tools/b.EXE")}));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(StatusText(),
              "2 application(s) added, 1 skipped (their hash is already in the configuration).");
    ASSERT_TRUE(View().Table());
    EXPECT_EQ(View().SelectedApplication(), 1) << "the first one added";

    // The whole batch is one step to take back and to do again.
    ASSERT_TRUE(View().Undo());
    PumpEvents();
    EXPECT_TRUE(Applications().empty());
    EXPECT_FALSE(View().IsModified());
    EXPECT_FALSE(View().History().CanUndo());
    ASSERT_TRUE(View().Redo());
    PumpEvents();
    EXPECT_EQ(Applications().size(), 2u);
    EXPECT_TRUE(View().IsModified());
}

// The chooser lists again as the endings are typed, names the paths that already have a rule,
// and adds only the files left checked.
TEST_F(AddFromFolderTest, RelistsForTheEndingsAndAddsOnlyTheCheckedFiles) {
    wxTEST_DIALOG(AddExecutables({Path("tools")}),
                  wxExpectModal<CAddFromFolderDlg>([](CAddFromFolderDlg& dialog) {
                      KeepChecked(dialog, {L"b.EXE"});
                      Click(dialog, CAddFromFolderDlg::IDC_OK);
                      return Result(dialog);
                  }));
    PumpEvents();

    const FolderScript script = [&](CAddFromFolderDlg& dialog) {
        ClearText(dialog, CAddFromFolderDlg::IDC_EXTENSIONS);
        TypeText(dialog, CAddFromFolderDlg::IDC_EXTENSIONS, ".txt, .EXE");
        EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{
                                    Row("tools/a.exe", L""), Row("tools/b.EXE", L"application 1"),
                                    Row("tools/readme.txt", L""), Row("tools/sub/c.exe", L"")}));
        KeepChecked(dialog, {L"b.EXE", L"readme.txt"});
        Click(dialog, CAddFromFolderDlg::IDC_OK);
        return Result(dialog);
    };
    wxTEST_DIALOG(AddExecutables({Path("tools")}), wxExpectModal<CAddFromFolderDlg>(script));
    PumpEvents();
    EXPECT_EQ(Applications(),
              (std::vector<std::string>{kSha1OfMz + " " + Source("tools/b.EXE"),
                                        kSha1OfText + " " + Source("tools/readme.txt")}));
    EXPECT_EQ(StatusText(),
              "1 application(s) added, 1 skipped (their hash is already in the configuration).");
}

TEST_F(AddFromFolderTest, CancelAddsNothing) {
    wxTEST_DIALOG(
        AddExecutables({Path("tools")}),
        wxExpectModal<CAddFromFolderDlg>(Press<CAddFromFolderDlg>(CAddFromFolderDlg::IDC_CANCEL)));
    PumpEvents();
    EXPECT_TRUE(Applications().empty());
    EXPECT_FALSE(View().IsModified());
}

// Dropped files are listed as they are and folders with their executables; files that cannot
// be read are named in one message and the others still added.
TEST_F(AddFromFolderTest, ADropOfFilesAndFoldersListsThem) {
    std::filesystem::create_directories(dir_ / "more");
    WriteFileBytes(dir_ / "more/d.exe", "MZ");
    const FolderScript script = [&](CAddFromFolderDlg& dialog) {
        EXPECT_EQ(Rows(dialog),
                  (std::vector<std::wstring>{Row("tools/readme.txt", L""), Row("missing.exe", L""),
                                             Row("more/d.exe", L"")}));
        Click(dialog, CAddFromFolderDlg::IDC_OK);
        return Result(dialog);
    };
    wxArrayString dropped;
    for (const char* name : {"tools/readme.txt", "more", "missing.exe"}) dropped.Add(Path(name));
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(DropTarget().OnDropFiles(0, 0, dropped));
            PumpEvents();
        },
        wxExpectModal<CAddFromFolderDlg>(script),
        ExpectMessage(
            "These files could not be added:\n\n" + Path("missing.exe") +
            ": could not calculate the file hash: " + testing_support::MissingFileReason()));
    EXPECT_EQ(Applications(),
              (std::vector<std::string>{kSha1OfText + " " + Source("tools/readme.txt"),
                                        kSha1OfMz + " " + Source("more/d.exe")}));
}

// One configuration file dropped opens as File > Open does, after the question to save changes.
TEST_F(AddFromFolderTest, ADropOfAConfigurationFileOpensItAfterTheQuestion) {
    wxTEST_DIALOG(
        AddExecutables({Path("tools")}),
        wxExpectModal<CAddFromFolderDlg>(Press<CAddFromFolderDlg>(CAddFromFolderDlg::IDC_OK)));
    PumpEvents();
    const std::wstring saved = Path("site.CFG");
    ASSERT_TRUE(View().WriteDocument(saved));
    View().SetModified(false);  // as after a Save As
    frame_->Commands().New();
    wxTEST_DIALOG(
        AddExecutables({Path("tools")}),
        wxExpectModal<CAddFromFolderDlg>(Press<CAddFromFolderDlg>(CAddFromFolderDlg::IDC_OK)));
    PumpEvents();
    ASSERT_TRUE(View().IsModified());

    wxArrayString dropped;
    dropped.Add(saved);
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(DropTarget().OnDropFiles(0, 0, dropped));
            PumpEvents();
        },
        ExpectMessage("Save changes to <untitled> ?", wxID_NO));
    EXPECT_EQ(View().FilePath(), saved);
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(Applications().size(), 2u);
    EXPECT_EQ(StatusText(), "Ready") << "the count of the document before is not left standing";
}

// Configuration files are documents, never executables to add: several dropped together, or
// one among executables, are refused with a message and nothing is opened or listed.
TEST_F(AddFromFolderTest, ADropOfSeveralConfigurationFilesIsRefusedNotOfferedAsExecutables) {
    WriteFileBytes(dir_ / "one.cfg", "x");
    WriteFileBytes(dir_ / "two.CFG", "x");
    const wxString refusal =
        "Drop one configuration file to open it. Configuration files are not added as "
        "applications; drop executables or folders for Add from Folder.";
    const std::vector<std::vector<std::string>> drops = {{"one.cfg", "two.CFG"},
                                                         {"one.cfg", "tools/a.exe"}};
    for (const std::vector<std::string>& names : drops) {
        SCOPED_TRACE(names.back());
        wxArrayString dropped;
        for (const std::string& name : names) dropped.Add(Path(name));
        // Only the message: a chooser or a save question would fail the expectations.
        wxTEST_DIALOG(
            {
                EXPECT_FALSE(DropTarget().OnDropFiles(0, 0, dropped));
                PumpEvents();
            },
            ExpectMessage(refusal));
        EXPECT_TRUE(View().FilePath().empty());
        EXPECT_TRUE(Applications().empty());
    }
}

// Before any New or Open there is no document to add to: the menu and a drop say so.
TEST(AddFromFolderWithoutDocument, SaysToCreateOrOpenOneFirst) {
    wxWeakRef<CMainFrame> frame = new CMainFrame([](KeyRecord&) {});
    frame->Show();
    PumpEvents();
    const wxString advice =
        "Create a new configuration (File > New) or open one (File > Open) before adding "
        "applications to it.";
    wxCommandEvent addFromFolder(wxEVT_MENU, WxId(ID_EDIT_ADD_FROM_FOLDER));
    addFromFolder.SetEventObject(frame);
    wxTEST_DIALOG(frame->ProcessWindowEvent(addFromFolder), ExpectMessage(advice));
    wxArrayString dropped;
    dropped.Add("/nowhere/tool.exe");
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(dynamic_cast<wxFileDropTarget*>(frame->View().GetDropTarget())
                            ->OnDropFiles(0, 0, dropped));
            PumpEvents();
        },
        ExpectMessage(advice));
    EXPECT_EQ(frame->View().Document(), nullptr);
    frame->Destroy();
    PumpEvents();
}
