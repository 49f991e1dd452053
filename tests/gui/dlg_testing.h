#pragma once
// Runs the rule editor and the command-line picker from wxTEST_DIALOG:
//
//   wxTEST_DIALOG(result = editor.ShowModal(),
//                 wxExpectModal<CRuleDlg>(dlg_testing::EnterPathRule(L"C:\\Tools\\app.exe")));
//
// The dialog is shown modally, set up as ShowModal sets it up, and the script runs inside its
// loop: it drives the controls the way a user would (a disabled control refuses), presses OK or
// Cancel, and returns dlg_testing::Result(dialog). A script may also leave the dialog open and
// return the answer to end it with. Dialogs that open from the script (the picker, the file
// dialog, message boxes) take the next expectations.
#include "tests/gui/gui_test_support.h"
// The harness first: it chooses the hook that the dialog expectations run under.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/proc_dlg.h"
#include "dialogs/rule_dlg.h"

namespace dlg_testing {

template <class Control>
Control* Find(wxWindow& dialog, int id) {
    return dynamic_cast<Control*>(dialog.FindWindow(id));
}

inline bool IsEnabled(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    return control && control->IsEnabled();
}

// Presses a button; false, doing nothing, when it is missing or disabled.
inline bool Click(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    if (!button || !button->IsEnabled()) return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    return button->GetEventHandler()->ProcessEvent(event);
}

inline bool ChooseRadio(wxWindow& dialog, int id) {
    auto* radio = Find<wxRadioButton>(dialog, id);
    if (!radio || !radio->IsEnabled()) return false;
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    return radio->GetEventHandler()->ProcessEvent(event);
}

inline bool SetCheck(wxWindow& dialog, int id, bool on) {
    auto* box = Find<wxCheckBox>(dialog, id);
    if (!box || !box->IsEnabled()) return false;
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
    return true;
}

inline wxTextCtrl* EditableField(wxWindow& dialog, int id) {
    auto* field = Find<wxTextCtrl>(dialog, id);
    return field && field->IsEnabled() && field->IsEditable() ? field : nullptr;
}

// Types text at the end of the field one character at a time, as the keyboard does: each
// character is a change, and the field's length limit stops the rest.
inline bool TypeText(wxWindow& dialog, int id, const wxString& text) {
    wxTextCtrl* field = EditableField(dialog, id);
    if (!field) return false;
    for (const wxUniChar c : text) {
        field->SetInsertionPointEnd();
        field->WriteText(wxString(c));
    }
    return true;
}

// Deletes the field's last character.
inline bool Backspace(wxWindow& dialog, int id) {
    wxTextCtrl* field = EditableField(dialog, id);
    if (!field || field->IsEmpty()) return false;
    const long end = field->GetLastPosition();
    field->Remove(end - 1, end);
    return true;
}

inline bool ClearText(wxWindow& dialog, int id) {
    wxTextCtrl* field = EditableField(dialog, id);
    if (!field) return false;
    field->Clear();
    return true;
}

inline std::wstring Text(wxWindow& dialog, int id) {
    auto* field = Find<wxTextCtrl>(dialog, id);
    return field ? field->GetValue().ToStdWstring() : std::wstring();
}

inline std::vector<std::wstring> Entries(wxWindow& dialog, int listId) {
    std::vector<std::wstring> entries;
    if (auto* list = Find<wxListBox>(dialog, listId)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            entries.push_back(list->GetString(i).ToStdWstring());
        }
    }
    return entries;
}

// Selects the first entry with this text (a click on it); doubleClick: a double-click.
inline bool SelectEntry(wxWindow& dialog, int listId, const wxString& text,
                        bool doubleClick = false) {
    auto* list = Find<wxListBox>(dialog, listId);
    if (!list || !list->IsEnabled()) return false;
    const int index = list->FindString(text, true);
    if (index == wxNOT_FOUND) return false;
    list->SetSelection(index);
    wxCommandEvent event(doubleClick ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, listId);
    event.SetEventObject(list);
    event.SetInt(index);
    list->GetEventHandler()->ProcessEvent(event);
    return true;
}

// What ShowModal returns for a dialog that a script has ended with a button. A dialog that is
// still open is a test failure, answered Cancel.
inline int Result(wxDialog& dialog) {
    if (!IsOpen(dialog)) return dialog.GetReturnCode();
    ADD_FAILURE() << "the dialog is still open at the end of its script";
    return wxID_CANCEL;
}

// Runs script once dialog's modal loop has started; when the script leaves the dialog open, it
// ends with the answer the script returns.
template <class Dialog>
int RunInModalLoop(Dialog& dialog, const std::function<int(Dialog&)>& script) {
    dialog.CallAfter([&dialog, script] {
        const int answer = script(dialog);
        if (IsOpen(dialog)) dialog.EndModal(answer);
    });
    return kShowModally;
}

using ProcScript = std::function<int(CProcDlg&)>;
using RuleScript = std::function<int(CRuleDlg&)>;

// The picker: replaces the field's text with commandLine and presses OK.
inline ProcScript EnterCommandLine(const wxString& commandLine) {
    return [commandLine](CProcDlg& picker) {
        ClearText(picker, CProcDlg::IDC_COMMAND_LINE);
        TypeText(picker, CProcDlg::IDC_COMMAND_LINE, commandLine);
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK)) << "OK is disabled";
        return Result(picker);
    };
}

// Either dialog: presses one button (OK, Cancel) and returns what the dialog ended with.
template <class Dialog>
std::function<int(Dialog&)> Press(int buttonId) {
    return [buttonId](Dialog& dialog) {
        EXPECT_TRUE(Click(dialog, buttonId)) << "button " << buttonId << " is disabled";
        return Result(dialog);
    };
}

// The rule editor on a new record: a path rule with these options, then OK.
inline RuleScript EnterPathRule(const wxString& path, bool ownershipCheck = false,
                                bool recursive = false) {
    return [=](CRuleDlg& editor) {
        EXPECT_TRUE(ChooseRadio(editor, CRuleDlg::IDC_PATH_RULE)) << "the type is fixed";
        ClearText(editor, CRuleDlg::IDC_VALUE);
        TypeText(editor, CRuleDlg::IDC_VALUE, path);
        SetCheck(editor, CRuleDlg::IDC_OWNERSHIP_CHECK, ownershipCheck);
        SetCheck(editor, CRuleDlg::IDC_RECURSIVE, recursive);
        EXPECT_TRUE(Click(editor, CRuleDlg::IDC_OK)) << "OK is disabled";
        return Result(editor);
    };
}

}  // namespace dlg_testing

// The picker shown from wxTEST_DIALOG, a script driving it inside its modal loop.
template <>
class wxExpectModal<CProcDlg> : public wxExpectModalBase<CProcDlg> {
public:
    explicit wxExpectModal(dlg_testing::ProcScript script) : script_(std::move(script)) {}
    // Shorthand: types commandLine and presses OK.
    explicit wxExpectModal(const wxString& commandLine)
        : script_(dlg_testing::EnterCommandLine(commandLine)) {}

protected:
    int OnInvoked(CProcDlg* picker) const override {
        return dlg_testing::RunInModalLoop(*picker, script_);
    }

private:
    dlg_testing::ProcScript script_;
};

// The rule editor shown from wxTEST_DIALOG, a script driving it inside its modal loop.
template <>
class wxExpectModal<CRuleDlg> : public wxExpectModalBase<CRuleDlg> {
public:
    explicit wxExpectModal(dlg_testing::RuleScript script) : script_(std::move(script)) {}

protected:
    int OnInvoked(CRuleDlg* editor) const override {
        return dlg_testing::RunInModalLoop(*editor, script_);
    }

private:
    dlg_testing::RuleScript script_;
};
