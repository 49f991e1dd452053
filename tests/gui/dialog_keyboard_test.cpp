// What the console's dialogs share at the keyboard: OK and Cancel in the platform's order, a
// mnemonic for every control a user moves to (OK, Cancel and Help answer Enter, Esc and F1), no
// letter twice in one dialog, and Tab going through the controls as the dialog reads.
#include "tests/gui/gui_test_support.h"
// The harness first: it chooses the hook that the dialog expectations run under.
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/lint.h"
#include "config/rule.h"
#include "dialogs/add_from_folder_dlg.h"
#include "dialogs/lint_findings_dlg.h"
#include "dialogs/pin_dlg.h"
#include "dialogs/proc_dlg.h"
#include "dialogs/rule_dlg.h"
#include "tests/gui/dlg_testing.h"

namespace {

constexpr int kOk = StandardDialog::IDC_OK;
constexpr int kCancel = StandardDialog::IDC_CANCEL;
constexpr int kHelp = StandardDialog::IDC_HELP;

// The mnemonic letter of a label, lower case; 0 for none ("&&" is a plain '&').
wxUniChar Mnemonic(const wxString& label) {
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return wxString(label[i + 1]).Lower()[0];
    }
    return 0;
}

// The controls Tab moves through, in its order: the dialog's shown children that take the focus.
std::vector<wxWindow*> TabStops(wxWindow& dialog) {
    std::vector<wxWindow*> stops;
    for (wxWindow* child : dialog.GetChildren())
        if (child->IsShown() && child->AcceptsFocus()) stops.push_back(child);
    return stops;
}

std::vector<int> Ids(const std::vector<wxWindow*>& windows) {
    std::vector<int> ids;
    for (const wxWindow* window : windows) ids.push_back(window->GetId());
    return ids;
}

// The bottom row's OK and Cancel as the platform's own dialogs put them, left to right.
std::vector<int> OkAndCancel() {
#ifdef __WXMSW__
    return {kOk, kCancel};
#else
    return {kCancel, kOk};
#endif
}

std::vector<int> Then(std::vector<int> ids, const std::vector<int>& more) {
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<wxDialog>()> make;
    std::vector<int> tabOrder;  // by id; wxID_ANY for a control without one
};

class DialogKeyboard : public testing::Test {
protected:
    std::vector<DialogCase> Dialogs() {
        findings_ = {{"duplicate-hash", LintSeverity::Error, 2, "C:\\a.exe", "advice"}};
        return {
            {"rule editor", [this] { return std::make_unique<CRuleDlg>(rule_); },
             Then({CRuleDlg::IDC_HASH_RULE, CRuleDlg::IDC_PATH_RULE, CRuleDlg::IDC_VALUE,
                   CRuleDlg::IDC_BROWSE, CRuleDlg::IDC_OWNERSHIP_CHECK, CRuleDlg::IDC_RECURSIVE,
                   CRuleDlg::IDC_COMMAND_LINES, CRuleDlg::IDC_ADD_COMMAND_LINE,
                   CRuleDlg::IDC_DELETE_COMMAND_LINE, CRuleDlg::IDC_EDIT_COMMAND_LINE, kHelp},
                  OkAndCancel())},
            {"command-line picker", [] { return std::make_unique<CProcDlg>(); },
             Then({CProcDlg::IDC_COMMAND_LINE, CProcDlg::IDC_FILTER, CProcDlg::IDC_PROCESS_LIST,
                   CProcDlg::IDC_COPY, kHelp},
                  OkAndCancel())},
            {"Add from Folder",
             [] {
                 return std::make_unique<CAddFromFolderDlg>(nullptr, std::vector<std::wstring>{},
                                                            std::vector<std::wstring>{},
                                                            std::map<std::wstring, int32_t>{});
             },
             Then({CAddFromFolderDlg::IDC_EXTENSIONS, CAddFromFolderDlg::IDC_FILE_LIST, kHelp},
                  OkAndCancel())},
            {"findings before a save",
             [this] {
                 return std::make_unique<CLintFindingsDlg>(nullptr, findings_,
                                                           CLintFindingsDlg::Purpose::BeforeSave);
             },
             Then({CLintFindingsDlg::IDC_FINDINGS, CLintFindingsDlg::IDC_ADVICE,
                   CLintFindingsDlg::IDC_GO_TO, kHelp},
                  OkAndCancel())},
            {"token PIN", [] { return std::make_unique<CPinDlg>(nullptr, PinRequest{"token"}); },
             Then({CPinDlg::IDC_PIN, kHelp}, OkAndCancel())},
        };
    }

    CRule rule_;
    std::vector<LintFinding> findings_;
};

TEST_F(DialogKeyboard, OkAndCancelStandInThePlatformsOrderAndTabFollowsIt) {
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<wxDialog> dialog = c.make();
        wxWindow* ok = dialog->FindWindow(kOk);
        wxWindow* cancel = dialog->FindWindow(kCancel);
        ASSERT_TRUE(ok && cancel);
        const std::vector<int> order = OkAndCancel();
        wxWindow* left = dialog->FindWindow(order[0]);
        wxWindow* right = dialog->FindWindow(order[1]);
        EXPECT_LT(left->GetRect().GetRight(), right->GetRect().GetLeft());
        EXPECT_EQ(left->GetPosition().y, right->GetPosition().y) << "one row";
        EXPECT_LT(dialog->FindWindow(kHelp)->GetPosition().x, left->GetPosition().x)
            << "Help at the left of the row";
    }
}

TEST_F(DialogKeyboard, TabGoesThroughTheControlsAsTheDialogReads) {
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<wxDialog> dialog = c.make();
        EXPECT_EQ(Ids(TabStops(*dialog)), c.tabOrder);
    }
}

// Each control reached by Tab has its own mnemonic, or a label just before it (a text or a
// group box, which the toolkit ties to the control created next) has one; OK, Cancel and Help
// have their keys. No letter stands for two controls.
TEST_F(DialogKeyboard, EveryControlHasAMnemonicOfItsOwn) {
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<wxDialog> dialog = c.make();
        std::map<wxUniChar, wxString> letters;
        wxWindow* before = nullptr;
        for (wxWindow* child : dialog->GetChildren()) {
            const bool focusable = child->IsShown() && child->AcceptsFocus();
            const int id = child->GetId();
            if (focusable && id != kOk && id != kCancel && id != kHelp) {
                wxUniChar letter = Mnemonic(child->GetLabel());
                wxString holder = child->GetLabel();
                if (letter == 0 && before && !before->AcceptsFocus()) {
                    letter = Mnemonic(before->GetLabel());
                    holder = before->GetLabel();
                }
                EXPECT_NE(letter, wxUniChar(0)) << "control " << id << " has none";
                if (letter != 0) {
                    const auto [other, added] = letters.emplace(letter, holder);
                    EXPECT_TRUE(added)
                        << holder << " and " << other->second << " share " << wxString(letter);
                }
            }
            if (child->IsShown()) before = child;
        }
    }
}

}  // namespace

// Alt with a label's letter moves to the control after the label, a list or a multi-line field
// as well as a one-line field, as a user presses it in the open dialog.
template <class Dialog>
class RunScript : public wxExpectModalBase<Dialog, RunScript<Dialog>> {
public:
    explicit RunScript(std::function<int(Dialog&)> script) : script_(std::move(script)) {}

protected:
    int OnInvoked(Dialog* dialog) const override {
        return dlg_testing::RunInModalLoop(*dialog, script_);
    }

private:
    std::function<int(Dialog&)> script_;
};

template <class Dialog>
void PressEachLabelsLetter(Dialog& dialog, const std::vector<std::pair<char, int>>& presses) {
    int result = 0;
    wxTEST_DIALOG(result = dialog.ShowModal(), RunScript<Dialog>([&](Dialog& shown) {
                      shown.Raise();
                      wxUIActionSimulator keys;
                      // Without a window manager the keyboard follows the pointer.
                      keys.MouseMove(shown.GetScreenPosition() + wxPoint(20, 20));
                      PumpEvents();
                      for (const auto& [letter, id] : presses) {
                          keys.Char(letter, wxMOD_ALT);
                          EXPECT_TRUE(PumpUntil([&, id = id] {
                              for (const wxWindow* focus = wxWindow::FindFocus(); focus;
                                   focus = focus->GetParent())
                                  if (focus->GetId() == id) return true;
                              return false;
                          })) << "Alt+"
                              << letter;
                      }
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(DialogMnemonics, AltAndALabelsLetterMovesToItsControl) {
    {
        SCOPED_TRACE("command-line picker");
        CProcDlg picker;
        PressEachLabelsLetter(picker, {{'f', CProcDlg::IDC_FILTER},
                                       {'r', CProcDlg::IDC_PROCESS_LIST},
                                       {'c', CProcDlg::IDC_COMMAND_LINE}});
    }
    {
        SCOPED_TRACE("rule editor");
        CRule rule;
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"C:\\Tools\\app.exe");
        rule.EncodePath();
        CRuleDlg editor(rule);
        PressEachLabelsLetter(editor, {{'c', CRuleDlg::IDC_COMMAND_LINES}});
    }
    {
        SCOPED_TRACE("Add from Folder");
        CAddFromFolderDlg chooser(nullptr, {}, {L"/nowhere/tool.exe"}, {});
        PressEachLabelsLetter(chooser, {{'t', CAddFromFolderDlg::IDC_EXTENSIONS},
                                        {'f', CAddFromFolderDlg::IDC_FILE_LIST}});
    }
    {
        SCOPED_TRACE("findings");
        CLintFindingsDlg findings(
            nullptr, {{"duplicate-hash", LintSeverity::Error, 2, "C:\\a.exe", "advice"}},
            CLintFindingsDlg::Purpose::Check);
        PressEachLabelsLetter(
            findings, {{'d', CLintFindingsDlg::IDC_ADVICE}, {'f', CLintFindingsDlg::IDC_FINDINGS}});
    }
}
