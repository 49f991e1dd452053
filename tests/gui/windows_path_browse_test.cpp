// Browse for a path rule on a Linux desktop: the file picked on a mounted Windows volume is
// named as the workstations name it, the drive letter of a volume that does not name it is
// asked once per mount, and a file of this desktop's own file systems is refused with the
// reason.
#include "tests/gui/gui_test_support.h"
// The harness first: it chooses the hook that the dialog expectations run under.
#include <wx/choicdlg.h>
#include <wx/listbox.h>

#include <filesystem>

#include "config/rule.h"
#include "dialogs/windows_path_browse.h"
#include "tests/gui/dlg_testing.h"
#include "tests/support/test_support.h"

using dlg_testing::ChooseRadio;
using dlg_testing::Click;
using dlg_testing::IsEnabled;
using dlg_testing::Result;
using dlg_testing::Text;
using dlg_testing::TypeText;
using Id = CRuleDlg;

namespace {

namespace fs = std::filesystem;

// The entry the choice dialog's list shows selected.
wxString Chosen(wxSingleChoiceDialog& dialog) {
    for (wxWindow* child : dialog.GetChildren())
        if (auto* list = dynamic_cast<wxListBox*>(child))
            return list->GetSelection() == wxNOT_FOUND ? wxString()
                                                       : list->GetString(list->GetSelection());
    return {};
}

// Answers the drive question: checks that it offers C: first, then picks drive.
class ExpectDriveChoice : public wxExpectModalBase<wxSingleChoiceDialog, ExpectDriveChoice> {
public:
    explicit ExpectDriveChoice(char drive, int answer = wxID_OK) : drive_(drive), answer_(answer) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override {
        EXPECT_EQ(Chosen(*dialog), "C:");
        dialog->SetSelection(drive_ - 'C');
        EXPECT_EQ(Chosen(*dialog), wxString(drive_) + ":");
        return answer_;
    }

private:
    char drive_;
    int answer_;
};

// A desktop with an NTFS disk labelled C, an unlabelled NTFS disk, and its own ext4 root,
// laid out in a temporary folder.
class WindowsPathBrowse : public testing::Test {
protected:
    void SetUp() override {
        RememberedDriveLetters().Clear();
        testing_support::WriteFileAndFolders(Root() + "/proc/self/mountinfo",
                                             "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                             "36 22 8:17 / /mnt/win rw - ntfs3 /dev/sdb1 rw\n"
                                             "37 22 8:33 / /mnt/data rw - ntfs3 /dev/sdc1 rw\n");
        fs::create_directories(Root() + "/dev/disk/by-label");
        fs::create_symlink("../../sdb1", Root() + "/dev/disk/by-label/C");
        for (const char* file : {"/mnt/win/Program Files/Vendor/tool.exe",
                                 "/mnt/data/Tools/app.exe", "/home/ann/app.exe"})
            testing_support::WriteFileAndFolders(Root() + file, "abc");
    }
    void TearDown() override {
        RememberedDriveLetters().Clear();
        PumpEvents();  // the file chooser leaves events behind
    }

    std::string Root() const { return (dir_ / "root").string(); }
    std::wstring File(const char* path) const { return fs::path(Root() + path).wstring(); }

    // Runs an editor on a new record: Path Rule, Browse for file, then what check says.
    void BrowseForPathRule(CRule& rule, const std::wstring& file,
                           const std::function<int(CRuleDlg&)>& check,
                           const ExpectDriveChoice* driveChoice = nullptr) {
        CRuleDlg editor(rule);
        editor.SetWindowsVolumeRoots(WindowsVolumeRootsUnder(Root()));
        const auto script = [&](CRuleDlg& e) {
            EXPECT_TRUE(ChooseRadio(e, Id::IDC_PATH_RULE));
            EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
            return check(e);
        };
        if (driveChoice) {
            wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>(script),
                          wxExpectModal<wxFileDialog>(file), *driveChoice);
        } else {
            wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>(script),
                          wxExpectModal<wxFileDialog>(file));
        }
        PumpEvents();
    }

    testing_support::TempDir dir_;
    int result_ = 0;
};

int ExpectValueThenCancel(CRuleDlg& editor, const std::wstring& value) {
    EXPECT_EQ(Text(editor, Id::IDC_VALUE), value);
    return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(editor);
}

TEST_F(WindowsPathBrowse, AFileOnTheSystemDriveGetsItsPlaceholderAndReachesTheRecord) {
    CRule rule;
    BrowseForPathRule(rule, File("/mnt/win/Program Files/Vendor/tool.exe"), [](CRuleDlg& e) {
        EXPECT_EQ(Text(e, Id::IDC_VALUE), L"%ProgramFiles%\\Vendor\\tool.exe");
        EXPECT_FALSE(IsEnabled(e, Id::IDC_HASH_RULE));
        EXPECT_FALSE(IsEnabled(e, Id::IDC_PATH_RULE));
        EXPECT_TRUE(Click(e, Id::IDC_OK));
        return Result(e);
    });
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule.GetPath(), L"%ProgramFiles%\\Vendor\\tool.exe");
    EXPECT_EQ(rule.GetEncodedPath(), L"*p\\Vendor\\tool.exe");
}

TEST_F(WindowsPathBrowse, TheDriveOfAnUnlabelledVolumeIsAskedOnceAndRemembered) {
    CRule rule;
    const std::wstring app = File("/mnt/data/Tools/app.exe");
    // Cancelled: nothing changes, the type can still be chosen.
    const ExpectDriveChoice cancelled('E', wxID_CANCEL);
    BrowseForPathRule(
        rule, app,
        [](CRuleDlg& e) {
            EXPECT_TRUE(IsEnabled(e, Id::IDC_HASH_RULE));
            return ExpectValueThenCancel(e, L"");
        },
        &cancelled);
    const ExpectDriveChoice driveE('E');
    BrowseForPathRule(
        rule, app, [](CRuleDlg& e) { return ExpectValueThenCancel(e, L"E:\\Tools\\app.exe"); },
        &driveE);
    // Not asked again for that mount, in another editor.
    BrowseForPathRule(rule, app,
                      [](CRuleDlg& e) { return ExpectValueThenCancel(e, L"E:\\Tools\\app.exe"); });
    // A labelled volume is never asked about.
    BrowseForPathRule(rule, File("/mnt/win/Program Files/Vendor/tool.exe"), [](CRuleDlg& e) {
        return ExpectValueThenCancel(e, L"%ProgramFiles%\\Vendor\\tool.exe");
    });
}

TEST_F(WindowsPathBrowse, AFileOfThisDesktopIsRefusedWithTheReasonAndTheTypedPathStays) {
    testing_support::ScriptedMessages messages;
    CRule rule;
    CRuleDlg editor(rule);
    editor.SetWindowsVolumeRoots(WindowsVolumeRootsUnder(Root()));
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_TRUE(ChooseRadio(e, Id::IDC_PATH_RULE));
                      EXPECT_TRUE(TypeText(e, Id::IDC_VALUE, "C:\\typed.exe"));
                      EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), L"C:\\typed.exe");
                      EXPECT_TRUE(IsEnabled(e, Id::IDC_HASH_RULE));
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }),
                  wxExpectModal<wxFileDialog>(File("/home/ann/app.exe")));
    PumpEvents();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              File("/home/ann/app.exe") +
                  L" is on a Linux file system (ext4); a path rule names a file on the Windows "
                  L"workstations: type its Windows path, or pick the file on a mounted Windows "
                  L"volume");
    EXPECT_EQ(messages.Shown()[0].icon, platform::MsgIcon::Stop);
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule.GetPath(), L"C:\\typed.exe");
}

}  // namespace
