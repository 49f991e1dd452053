// The File commands end to end: the real frame, view, rule editor and picker, scripted the way
// a user would work them.
#include "app/document_commands.h"

// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/console_window_fixture.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/dlg_testing.h"
// clang-format on
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "config/config_manager.h"
#include "tests/support/test_support.h"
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
    std::wstring Path(const std::string& name) { return (dir_ / name).wstring(); }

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

    void AddHashRule(const std::string& file) {
        testing_support::WriteFileBytes(dir_ / file, "abc");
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

// Cancels a file dialog after noting its caption and the name it proposes.
class NoteFileDialog : public wxExpectModalBase<wxFileDialog, NoteFileDialog> {
public:
    NoteFileDialog(wxString& caption, wxString& name) : caption_(caption), name_(name) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        caption_ = dialog->GetMessage();
        name_ = dialog->GetFilename();
        return wxID_CANCEL;
    }

private:
    wxString& caption_;
    wxString& name_;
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
                  ExpectMessage("Error reading file. Is the configuration file signed?\n"));
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "good.cfg");
    EXPECT_EQ(View().FilePath(), Path("good.cfg"));
    EXPECT_EQ(View().Document()->GetApplicationCount(), 0);
    EXPECT_EQ(View().Document()->Pairs().size(), 5u);
}

TEST_F(DocumentCommandsTest, FailedWriteTellsAndKeepsTheFlag) {
    Commands().New();
    View().SetModified(true);
    wxTEST_DIALOG(Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("missing/x.cfg")),
                  ExpectMessage(wxString(Path("missing/x.cfg")) +
                                    "\nThis file does not exist.\nDo you want to create it?",
                                wxID_YES),
                  ExpectMessage("Could not save file."), ExpectMessage("Error writing file!\n"));
    EXPECT_TRUE(View().IsModified());
    EXPECT_EQ(frame_->GetTitle(), wxString(kCaption) + "*<untitled>");  // still to be saved
}
