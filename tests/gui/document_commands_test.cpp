// The File commands end to end: the real frame, view, rule editor and picker, scripted the way
// a user would work them.
#include "app/document_commands.h"

// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/console_window_fixture.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/dlg_testing.h"
// clang-format on
#include <wx/button.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "config/config_manager.h"
#include "config/open_document.h"
#include "config/rule.h"
#include "dialogs/comparison_window.h"
#include "keys/key_state.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#include "ui/engine_host.h"
#include "view/config_view.h"

using namespace dlg_testing;

namespace {

const char kCaption[] = "Velmora Professional : ";

class DocumentCommandsTest : public ConsoleWindowTest {
protected:
    std::string Name(int app) {
        std::string name;
        View().Document()->GetAppName(app, name);
        return name;
    }
    // The console shows paths with the system's separator.
    std::wstring Path(const std::string& name) {
        return (dir_.Path() / std::filesystem::path(name).make_preferred()).wstring();
    }

    // The mouse over the Add button, as a user releasing it there.
    void PointAtAdd() {
        View().Update();
        const auto add = View().GetDlgItemByName("btnAdd");
        ASSERT_TRUE(add);
        wxUIActionSimulator().MouseMove(
            View().ClientToScreen(add->rect.GetPosition() + add->rect.GetSize() / 2));
        ASSERT_TRUE(PumpUntil([&] { return View().IsOver(add, wxGetMousePosition()); }));
    }

    void AddPathRuleWithTwoCommandLines() {
        PointAtAdd();
        const RuleScript script = [](CRuleDlg& dialog) {
            ChooseRadio(dialog, CRuleDlg::IDC_PATH_RULE);
            TypeText(dialog, CRuleDlg::IDC_VALUE, "%ProgramFiles%\\Tool\\tool.exe");
            SetCheck(dialog, CRuleDlg::IDC_OWNERSHIP_CHECK, true);
            Click(dialog, CRuleDlg::IDC_ADD_COMMAND_LINE);
            Click(dialog, CRuleDlg::IDC_ADD_COMMAND_LINE);
            Click(dialog, CRuleDlg::IDC_OK);
            return Result(dialog);
        };
        wxTEST_DIALOG(View().OnAddApplication(), wxExpectModal<CRuleDlg>(script),
                      wxExpectModal<CProcDlg>("tool.exe /b"),
                      wxExpectModal<CProcDlg>("tool.exe /a"));
        PumpEvents();
    }

    // A hash rule of file, which holds bytes (files of the same bytes would give the same
    // hash twice, which the check before a save asks about).
    void AddHashRule(const std::string& file, const std::string& bytes = "abc") {
        testing_support::WriteFileBytes(dir_ / file, bytes);
        PointAtAdd();
        const RuleScript script = [](CRuleDlg& dialog) {
            ChooseRadio(dialog, CRuleDlg::IDC_HASH_RULE);
            Click(dialog, CRuleDlg::IDC_BROWSE);
            Click(dialog, CRuleDlg::IDC_OK);
            return Result(dialog);
        };
        wxTEST_DIALOG(View().OnAddApplication(), wxExpectModal<CRuleDlg>(script),
                      wxExpectModal<wxFileDialog>(Path(file)));
        PumpEvents();
    }

    void SaveAs(const std::string& name, const wxString& question) {
        wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path(name)),
                      ExpectMessage(question, wxID_YES));
    }
    wxString CreateQuestion(const std::string& name) {
        return wxString(Path(name)) + "\nThis file does not exist.\nDo you want to create it?";
    }

    testing_support::TempDir dir_;
};

}  // namespace

TEST_F(DocumentCommandsTest, BuildSaveReopenAndFindTheSameApplications) {
    Commands().New();
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "<untitled>");
    AddPathRuleWithTwoCommandLines();
    AddHashRule("setup.exe");
    ASSERT_EQ(View().Document()->GetApplicationCount(), 2);
    EXPECT_TRUE(View().IsModified());

    SaveAs("site", CreateQuestion("site.cfg"));  // the default extension is added
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "site.cfg");
    EXPECT_FALSE(View().IsModified());

    Commands().New();
    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("site.cfg")));
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "site.cfg");
    CConfigManager& doc = *View().Document();
    EXPECT_EQ(Name(1), "%ProgramFiles%\\Tool\\tool.exe");
    std::string value;
    doc.GetAppRuleValue(1, value);
    EXPECT_EQ(value, "?o*p\\Tool\\tool.exe");
    doc.GetAppCommandLine(1, 1, value);
    EXPECT_EQ(value, "tool.exe /a");  // the editor keeps command lines sorted
    EXPECT_EQ(doc.GetAppCommandLineCount(1), 2);
    EXPECT_EQ(Name(2), (dir_ / "setup.exe").string());
    doc.GetAppRuleValue(2, value);
    EXPECT_EQ(value, "0xa9993e364706816aba3e25717850c26c9cd0d89d");  // SHA-1 of "abc"
    EXPECT_TRUE(View().GetDlgItemByName("btnDelete2"));
    EXPECT_FALSE(View().GetDlgItemByName("btnDelete3"));
}

// Cancels a file dialog after noting its caption, the name it proposes and, when asked, its
// folder.
class NoteFileDialog : public wxExpectModalBase<wxFileDialog, NoteFileDialog> {
public:
    NoteFileDialog(wxString& caption, wxString& name, wxString* folder = nullptr)
        : caption_(caption), name_(name), folder_(folder) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        caption_ = dialog->GetMessage();
        name_ = dialog->GetFilename();
        if (folder_) *folder_ = dialog->GetDirectory();
        return wxID_CANCEL;
    }

private:
    wxString& caption_;
    wxString& name_;
    wxString* folder_;
};

TEST_F(DocumentCommandsTest, TheFileDialogsAreCaptionedOpenAndSaveAs) {
    wxString caption, name;
    wxTEST_DIALOG(Commands().Open(), NoteFileDialog(caption, name));
    EXPECT_EQ(caption, "Open");
    EXPECT_EQ(name, "");
    Commands().New();
    wxTEST_DIALOG(Commands().SaveAs(), NoteFileDialog(caption, name));
    EXPECT_EQ(caption, "Save As");
    EXPECT_EQ(name, "velmora");
}

TEST_F(DocumentCommandsTest, NothingToSave) {
    wxTEST_DIALOG(Commands().SaveAs(), ExpectMessage("Nothing to save."));  // no document yet
    Commands().New();
    wxTEST_DIALOG(Commands().Save(), ExpectMessage("Nothing to save."));
}

TEST_F(DocumentCommandsTest, SaveOfAnUntitledDocumentAsksForANameAndCancelKeepsItModified) {
    Commands().New();
    View().SetModified(true);
    wxTEST_DIALOG(Commands().Save(), wxExpectModal<wxFileDialog>(Path("x.cfg"), wxID_CANCEL));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(View().FilePath(), L"");
}

TEST_F(DocumentCommandsTest, SaveWritesTheKnownFileAndReplacingAsksFirst) {
    Commands().New();
    View().SetModified(true);
    SaveAs("a.cfg", CreateQuestion("a.cfg"));
    View().SetModified(true);
    Commands().Save();  // no question: the file is known
    EXPECT_FALSE(View().IsModified());

    View().SetModified(true);
    wxTEST_DIALOG(
        Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("a.cfg")),
        ExpectMessage(wxString(Path("a.cfg")) + " already exists.\nDo you want to replace it?",
                      wxID_NO));
    EXPECT_TRUE(View().IsModified());
}

TEST_F(DocumentCommandsTest, SaveQuestionGuardsNewOpenAndClosing) {
    Commands().New();
    View().SetModified(true);
    const wxString question = "Save changes to <untitled> ?";

    // Cancel: everything stays.
    wxTEST_DIALOG(Commands().New(), ExpectMessage(question, wxID_CANCEL));
    wxTEST_DIALOG(Commands().Open(), ExpectMessage(question, wxID_CANCEL));
    wxTEST_DIALOG(frame_->Close(), ExpectMessage(question, wxID_CANCEL));
    PumpEvents();
    ASSERT_TRUE(frame_);
    EXPECT_TRUE(View().IsModified());

    // Yes: the Save As dialog, even for a document with a name; cancelling it aborts.
    wxTEST_DIALOG(Commands().New(), ExpectMessage(question, wxID_YES),
                  wxExpectModal<wxFileDialog>(Path("q.cfg"), wxID_CANCEL));
    EXPECT_TRUE(View().IsModified());
    wxTEST_DIALOG(Commands().New(), ExpectMessage(question, wxID_YES),
                  wxExpectModal<wxFileDialog>(Path("q.cfg")),
                  ExpectMessage(CreateQuestion("q.cfg"), wxID_YES));
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "<untitled>");  // New went on

    // No: the changes go.
    View().SetModified(true);
    wxTEST_DIALOG(Commands().Open(), ExpectMessage(question, wxID_NO),
                  wxExpectModal<wxFileDialog>(Path("q.cfg")));
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "q.cfg");
    View().SetModified(true);
    wxTEST_DIALOG(frame_->Close(), ExpectMessage("Save changes to q.cfg ?", wxID_NO));
    PumpEvents();
    EXPECT_FALSE(frame_);
}

TEST_F(DocumentCommandsTest, FailedOpenKeepsTheDocumentNameAndCaption) {
    Commands().New();
    SaveAs("good.cfg", CreateQuestion("good.cfg"));
    testing_support::WriteFileBytes(dir_ / "bad.cfg", "ProductName=x\r\n\r\n-=00\r\n");
    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("bad.cfg")),
                  ExpectMessage("Error reading file. Is the configuration file signed?\n" +
                                wxString(Path("bad.cfg")) +
                                ": signature does not verify with the default key (no "
                                "administrator's public key was found): another key signed it, "
                                "or its signature line was changed"));
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "good.cfg");
    EXPECT_EQ(View().FilePath(), Path("good.cfg"));
    EXPECT_EQ(View().Document()->GetApplicationCount(), 0);
    EXPECT_EQ(View().Document()->Pairs().size(), 5u);
}

namespace {
// The one box of a failed save of path: the console's words, the file, the system's reason for
// a folder that is not there.
ExpectMessageBox SaveFailure(const std::wstring& path) {
    return ExpectMessageBox([path](MessageBoxDialog& box) {
        const std::string text = box.GetMessage().utf8_string();
        const std::string lead = "Could not save file.\n" + wxString(path).utf8_string() + ": ";
        EXPECT_EQ(text.substr(0, lead.size()), lead);
        EXPECT_GT(text.size(), lead.size()) << "a reason follows";
        const std::string reason = testing_support::PosixReason(ENOENT);
        if (!reason.empty()) {
            EXPECT_EQ(text, lead + reason);
        }
        return wxID_OK;
    });
}
// The question before a save over a file someone else wrote: its words, its three answers with
// Cancel the default, answered with the button labelled answer.
ExpectMessageBox ChangedOnDisk(const std::string& name, const wxString& answer) {
    return ExpectMessageBox([name, answer](MessageBoxDialog& box) {
        EXPECT_EQ(box.GetMessage().utf8_string(),
                  name + " was changed on disk since you opened it.");
        EXPECT_EQ(box.GetTitle(), "Velmora Professional");
        std::vector<wxString> labels;
        std::vector<int> lefts;
        int chosen = wxID_NONE;
        for (wxWindow* child : box.GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child)) {
                labels.push_back(button->GetLabelText());
                lefts.push_back(button->GetPosition().x);
                if (button->GetLabelText() == answer) chosen = button->GetId();
            }
        EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end())) << "Tab goes left to right";
        // Cancel where the platform's dialogs put it; children stand in the row's order.
#ifdef __WXMSW__
        EXPECT_EQ(labels, (std::vector<wxString>{"Compare", "Overwrite", "Cancel"}));
#else
        EXPECT_EQ(labels, (std::vector<wxString>{"Cancel", "Compare", "Overwrite"}));
#endif
        EXPECT_EQ(box.GetDefaultItem(), box.FindWindow(wxID_CANCEL)) << "Cancel is the default";
        EXPECT_EQ(box.GetEscapeId(), wxID_CANCEL);
        return chosen;
    });
}
}  // namespace

// One box per failure, naming the file and the system's reason under the console's words.
TEST_F(DocumentCommandsTest, FailedWriteTellsOnceWhichFileAndWhyAndKeepsTheFlag) {
    Commands().New();
    View().SetModified(true);
    wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("missing/x.cfg")),
                  ExpectMessage(wxString(Path("missing/x.cfg")) +
                                    "\nThis file does not exist.\nDo you want to create it?",
                                wxID_YES),
                  SaveFailure(Path("missing/x.cfg")));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "*<untitled>");  // still to be saved

    // Save of a named document whose folder went away: the same one box.
    std::filesystem::create_directory(dir_ / "sub");
    SaveAs("sub/b.cfg", CreateQuestion("sub/b.cfg"));
    std::filesystem::remove_all(dir_ / "sub");
    View().SetModified(true);
    // A file that went away is a change on disk: asked first, then the one box.
    wxTEST_DIALOG(Commands().Save(), ChangedOnDisk("b.cfg", "Overwrite"),
                  SaveFailure(Path("sub/b.cfg")));
    EXPECT_TRUE(View().IsModified());
}

// Open says which file did not open and why, under the console's words: the same reason
// velmora-cfg gives, a changed file told as one.
TEST_F(DocumentCommandsTest, FailedOpenSaysWhichFileAndWhy) {
    Commands().New();
    SaveAs("good.cfg", CreateQuestion("good.cfg"));
    std::string changed = testing_support::ReadFileBytes(dir_ / "good.cfg");
    changed.replace(changed.find("Applications=0"), 14, "Applications=1");
    testing_support::WriteFileBytes(dir_ / "changed.cfg", changed);
    testing_support::WriteFileBytes(dir_ / "unsigned.cfg", "ProductName=x\r\n");
    testing_support::WriteFileBytes(dir_ / "empty.cfg", "");
    testing_support::WriteFileBytes(dir_ / "large.cfg", "x");
    std::filesystem::resize_file(dir_ / "large.cfg", 16 * 1024 * 1024 + 1);
    std::filesystem::create_directory(dir_ / "folder.cfg");
    const std::string defaultKey =
        "the default key (fingerprint "
        "b2985530b92900fe1fbc5022f9a53d940625c2be4efc15e3dd512802ecdfda71)";
    const std::pair<const char*, std::string> cases[] = {
        {"changed.cfg",
         "signature does not verify: the file was changed after it was signed with " + defaultKey},
        {"unsigned.cfg", "has no signature line"},
        {"empty.cfg", "is empty"},
        {"large.cfg", "is larger than 16 MiB (16777216 bytes)"},
        {"folder.cfg", "cannot be read: it is a directory"},
#ifndef _WIN32
        {"fifo.cfg", "cannot be read: it is not a regular file"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo((dir_ / "fifo.cfg").c_str(), 0600), 0);
#endif
    for (const auto& [name, reason] : cases) {
        wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path(name)),
                      ExpectMessage("Error reading file. Is the configuration file signed?\n" +
                                    wxString(Path(name)) + ": " + wxString::FromUTF8(reason)));
        EXPECT_EQ(View().FilePath(), Path("good.cfg")) << name;
    }
}

// Open and Save As start in the folder last chosen in either since the console started.
TEST_F(DocumentCommandsTest, OpenAndSaveAsStartInTheFolderLastChosen) {
    std::filesystem::create_directory(dir_ / "a");
    std::filesystem::create_directory(dir_ / "b");
    wxString caption, name, folder;
    Commands().New();
    SaveAs("a/one.cfg", CreateQuestion("a/one.cfg"));
    wxTEST_DIALOG(Commands().Open(), NoteFileDialog(caption, name, &folder));
    EXPECT_EQ(folder, wxString(Path("a")));

    Commands().New();
    wxTEST_DIALOG(Commands().SaveAs(), NoteFileDialog(caption, name, &folder));
    EXPECT_EQ(folder, wxString(Path("a"))) << "a new document";
    EXPECT_EQ(name, "velmora");
    SaveAs("b/two.cfg", CreateQuestion("b/two.cfg"));
    wxTEST_DIALOG(Commands().Open(), NoteFileDialog(caption, name, &folder));
    EXPECT_EQ(folder, wxString(Path("b")));

    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("a/one.cfg")));
    wxTEST_DIALOG(Commands().SaveAs(), NoteFileDialog(caption, name, &folder));
    EXPECT_EQ(folder, wxString(Path("a")));
    EXPECT_EQ(name, "one.cfg");
}

TEST_F(DocumentCommandsTest, SaveAsProposesTheDocumentsOwnFile) {
    Commands().New();
    SaveAs("site.cfg", CreateQuestion("site.cfg"));
    wxString caption, name, folder;
    wxTEST_DIALOG(Commands().SaveAs(), NoteFileDialog(caption, name, &folder));
    EXPECT_EQ(name, "site.cfg");
    EXPECT_EQ(folder, wxString(dir_.Path().wstring()));

    // Accepting what it proposes saves to the known file, after the question to replace it.
    View().SetModified(true);
    wxTEST_DIALOG(
        Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("site.cfg")),
        ExpectMessage(wxString(Path("site.cfg")) + " already exists.\nDo you want to replace it?",
                      wxID_YES));
    EXPECT_FALSE(View().IsModified());
}

// Enter must not delete or overwrite: the questions whose Yes does have No as their default.
TEST_F(DocumentCommandsTest, TheDeleteAndReplaceQuestionsHaveNoAsTheirDefaultButton) {
    const auto noByDefault = [](const wxString& question) {
        return ExpectMessageBox([question](MessageBoxDialog& box) {
            EXPECT_EQ(box.GetMessage(), question);
            EXPECT_NE(box.FindWindow(wxID_NO), nullptr);
            EXPECT_EQ(box.GetDefaultItem(), box.FindWindow(wxID_NO)) << question;
            return wxID_NO;
        });
    };
    Commands().New();
    AddHashRule("setup.exe");
    SaveAs("site.cfg", CreateQuestion("site.cfg"));
    wxTEST_DIALOG(View().DeleteApplication(1), noByDefault("Do you really want to delete " +
                                                           wxString(Path("setup.exe")) + " ?"));
    EXPECT_EQ(View().Document()->GetApplicationCount(), 1);

    View().SetModified(true);
    wxTEST_DIALOG(
        Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("site.cfg")),
        noByDefault(wxString(Path("site.cfg")) + " already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(View().IsModified());
}

// After a save the status bar says what was written: the file, its applications and the key.
TEST_F(DocumentCommandsTest, TheStatusBarSaysWhatASaveWrote) {
    const auto status = [this] { return frame_->GetStatusBar()->GetStatusText(); };
    Commands().New();
    AddPathRuleWithTwoCommandLines();
    AddHashRule("setup.exe");
    SaveAs("site", CreateQuestion("site.cfg"));
    EXPECT_EQ(status(), "Saved site.cfg: 2 applications, signed with the default key");

    frame_->SetStatusText("Added earlier");
    Commands().New();
    EXPECT_EQ(status(), "Ready") << "New leaves no message of the document before";
    AddHashRule("one.exe", "one");
    SaveAs("one.cfg", CreateQuestion("one.cfg"));
    EXPECT_EQ(status(), "Saved one.cfg: 1 application, signed with the default key");

    frame_->SetStatusText("Added earlier");
    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("site.cfg")));
    EXPECT_EQ(status(), "Ready") << "Open leaves no message of the document before";
}

namespace {
std::string TestKey(const char* name) {
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/keys/" + name);
}
}  // namespace

// The console started without the medium that holds the private key, and opened a file that
// carries the administrator's signature: no save replaces that signature with the default key's.
// A new file may be signed with the default key, knowingly.
TEST_F(DocumentCommandsTest,
       AFileSignedWithTheAdministratorsKeyIsNeverSignedAgainWithTheDefaultKey) {
    testing_support::KeyStateFixture keys(TestKey("rsa2048-private.der"),
                                          TestKey("rsa2048-public.der"));
    Commands().New();
    AddHashRule("setup.exe");
    SaveAs("site.cfg", CreateQuestion("site.cfg"));
    EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(),
              "Saved site.cfg: 1 application, signed with the administrator's key");
    const std::string signedByAdministrator = testing_support::ReadFileBytes(dir_ / "site.cfg");

    ForgetPrivateKey();  // the medium is not there
    Commands().New();
    wxTEST_DIALOG(Commands().Open(), wxExpectModal<wxFileDialog>(Path("site.cfg")));
    AddHashRule("other.exe", "other");
    const wxString refusal =
        "Could not save file.\n" + wxString(Path("site.cfg")) +
        " is signed with your private key (fingerprint "
        "c2f198b9ea46214aff81e92a34d6e40b11cb7a6a32e6c411e62d1cf6c0c1a44b), which the console "
        "did not find when it started. Signed with the default key, it would be refused by the "
        "workstations that hold your public key, so nothing was written.\nTo sign it with your "
        "key, plug in the medium that holds vm-private.key and restart the console. To keep your "
        "changes now, choose Save As and save them in a new file, signed with the default key.";
    wxTEST_DIALOG(Commands().Save(), ExpectMessage(refusal));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), signedByAdministrator);

    // Save As proposes the same file: replacing it is refused alike, and so is Yes to the
    // question that guards closing.
    wxTEST_DIALOG(
        Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("site.cfg")),
        ExpectMessage(wxString(Path("site.cfg")) + " already exists.\nDo you want to replace it?",
                      wxID_YES),
        ExpectMessage(refusal));
    wxTEST_DIALOG(
        frame_->Close(), ExpectMessage("Save changes to site.cfg ?", wxID_YES),
        wxExpectModal<wxFileDialog>(Path("site.cfg")),
        ExpectMessage(wxString(Path("site.cfg")) + " already exists.\nDo you want to replace it?",
                      wxID_YES),
        ExpectMessage(refusal));
    PumpEvents();
    ASSERT_TRUE(frame_) << "the window stays with its unsaved changes";
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), signedByAdministrator);

    // A new file: asked first. No writes nothing; Yes writes it with the default key.
    const wxString question =
        wxString(Path("copy.cfg")) +
        "\nThis configuration was signed with your private key, which the console did not find "
        "when it started. Saved here, it is signed with the default key, which workstations that "
        "hold your public key refuse.\nDo you want to save it signed with the default key?";
    wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("copy.cfg")),
                  ExpectMessage(CreateQuestion("copy.cfg"), wxID_YES),
                  ExpectMessage(question, wxID_NO));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "copy.cfg"));
    EXPECT_TRUE(View().IsModified());
    wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("copy.cfg")),
                  ExpectMessage(CreateQuestion("copy.cfg"), wxID_YES),
                  ExpectMessage(question, wxID_YES));
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "copy.cfg");
    CConfigManager copy;
    copy.UseDiscoveredAdministratorPublicKey();
    copy.SetFileName((dir_ / "copy.cfg").string());
    ASSERT_TRUE(copy.LoadFromFile());
    EXPECT_TRUE(copy.IsSignedWithDefaultKey());

    // That file carries the default key's signature: saving it again asks nothing.
    AddHashRule("third.exe", "third");
    Commands().Save();
    EXPECT_FALSE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), signedByAdministrator);
}

// Another administrator saved the file while this window had it open: Save asks, Cancel and
// Compare write nothing and keep the changes, Overwrite writes; the window's own saves are never
// taken for someone else's.
TEST_F(DocumentCommandsTest, SaveAsksBeforeReplacingAFileChangedOnDisk) {
    Commands().New();
    AddHashRule("setup.exe");
    SaveAs("site.cfg", CreateQuestion("site.cfg"));
    AddHashRule("mine.exe", "mine");
    Commands().Save();  // no question: the file is as the window left it
    ASSERT_FALSE(View().IsModified());

    {
        OpenDocument other;
        ASSERT_TRUE(other.Open(Path("site.cfg")));
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"C:\\Theirs\\theirs.exe");
        rule.EncodePath();
        ASSERT_TRUE(other.AddApplication(rule));
        ASSERT_TRUE(other.Write(Path("site.cfg")).ok());
    }
    const std::string theirs = testing_support::ReadFileBytes(dir_ / "site.cfg");
    AddHashRule("late.exe", "late");

    wxTEST_DIALOG(Commands().Save(), ChangedOnDisk("site.cfg", "Cancel"));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), theirs);
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "*site.cfg");

    // Compare shows what the window would write over, and writes nothing.
    wxTEST_DIALOG(Commands().Save(), ChangedOnDisk("site.cfg", "Compare"));
    CComparisonWindow* comparison = nullptr;
    for (wxWindow* child : frame_->GetChildren())
        if (auto* window = dynamic_cast<CComparisonWindow*>(child)) comparison = window;
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->GetTitle(), "Changes from site.cfg on disk to site.cfg in the window");
    const wxString shown = comparison->Page().ToText();
    for (const char* part : {"Added applications (1)", "late.exe", "Removed applications (1)",
                             "C:\\Theirs\\theirs.exe"})
        EXPECT_NE(shown.Find(part), wxNOT_FOUND) << part << " in " << shown;
    comparison->Destroy();
    PumpEvents();
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), theirs);

    // The Yes of the question that guards closing takes the same road, through Save As.
    wxTEST_DIALOG(
        Commands().New(), ExpectMessage("Save changes to site.cfg ?", wxID_YES),
        wxExpectModal<wxFileDialog>(Path("site.cfg")),
        ExpectMessage(wxString(Path("site.cfg")) + " already exists.\nDo you want to replace it?",
                      wxID_YES),
        ChangedOnDisk("site.cfg", "Cancel"));
    EXPECT_EQ(View().FilePath(), Path("site.cfg")) << "New did not go on";
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "site.cfg"), theirs);

    wxTEST_DIALOG(Commands().Save(), ChangedOnDisk("site.cfg", "Overwrite"));
    EXPECT_FALSE(View().IsModified());
    const std::string written = testing_support::ReadFileBytes(dir_ / "site.cfg");
    EXPECT_NE(written, theirs);
    OpenDocument reopened;
    ASSERT_TRUE(reopened.Open(Path("site.cfg")));
    EXPECT_EQ(reopened.Document()->GetApplicationCount(), 3)
        << "the window's document, theirs replaced";

    AddHashRule("after.exe", "after");
    Commands().Save();  // the window's own save is no change on disk
    EXPECT_FALSE(View().IsModified());
    EXPECT_NE(testing_support::ReadFileBytes(dir_ / "site.cfg"), written);
}
