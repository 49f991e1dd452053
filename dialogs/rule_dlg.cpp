#include "dialogs/rule_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "config/rule.h"
#include "config/rule_texts.h"
#include "dialogs/proc_dlg.h"
#include "platform/codepage.h"
#include "platform/locale_text.h"
#include "platform/messages.h"
#include "rules/path_check.h"
#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/shown_text.h"
#include "ui/sorted_list_box.h"
#ifndef _WIN32
#include "dialogs/windows_path_browse.h"
#endif

namespace {

const char kExecutableFilter[] = "Executable files (*.exe)|*.exe|All files (*)|*";
const wchar_t kHashFailed[] = L"Could not calculate file signature..";
const wchar_t kHashRequired[] =
    L"Choose the application's file with Browse ... so that its hash can be calculated.";

uint64_t FileSize(const std::wstring& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::WideToLocale(path), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

CRuleDlg::CRuleDlg(CRule& rule, wxWindow* owner)
    : StandardDialog(owner, "Rule Editor", wxCAPTION | wxRESIZE_BORDER, wxSize(371, 233),
                     kHelpPathRule),
      m_rule(rule) {
    CreateControls();
    SetUpResizing();

    Bind(wxEVT_RADIOBUTTON, &CRuleDlg::OnRuleType, this, IDC_HASH_RULE);
    Bind(wxEVT_RADIOBUTTON, &CRuleDlg::OnRuleType, this, IDC_PATH_RULE);
    Bind(wxEVT_TEXT, &CRuleDlg::OnValueChange, this, IDC_VALUE);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnBrowse, this, IDC_BROWSE);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnAddCommandLine, this, IDC_ADD_COMMAND_LINE);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnEditCommandLine, this, IDC_EDIT_COMMAND_LINE);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnDeleteCommandLine, this, IDC_DELETE_COMMAND_LINE);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnOk, this, IDC_OK);
    Bind(wxEVT_BUTTON, &CRuleDlg::OnCancel, this, IDC_CANCEL);
}

CRuleDlg::~CRuleDlg() = default;

void CRuleDlg::CreateControls() {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order, which reads the dialog from the top: the type, the value and its
    // options, the command lines, then the bottom row. Each group box comes just before the
    // controls it frames, so that it lies beneath them and its mnemonic leads to the first; a
    // label's mnemonic leads to the control created next.
    new wxStaticBox(this, IDC_RULE_TYPE_GROUP, "Set Rule Type:", at(7, 3), size(358, 32));
    hashRule_ =
        new wxRadioButton(this, IDC_HASH_RULE, "&Hash Rule", at(119, 17), size(55, 10), wxRB_GROUP);
    pathRule_ = new wxRadioButton(this, IDC_PATH_RULE, "&Path Rule", at(195, 17), size(47, 10));
    noRuleType_ = new wxRadioButton(this, wxID_ANY, wxEmptyString, at(250, 17), size(10, 10));
    noRuleType_->Hide();
    noRuleType_->SetValue(true);
    new wxStaticBox(this, IDC_DETAILS_GROUP, "Rule details:", at(7, 42), size(357, 54));
    auto* valueLabel =
        new wxStaticText(this, IDC_VALUE_LABEL, "&File hash or File path", at(16, 53), size(91, 8));
    value_ = new wxTextCtrl(this, IDC_VALUE, wxEmptyString, at(15, 64), size(283, 14));
    value_->Disable();
    // Beside the box, over its right end: why the last paste was refused.
    valueNote_ = new wxStaticText(this, IDC_VALUE_NOTE, wxEmptyString, at(110, 53), size(188, 8),
                                  wxALIGN_RIGHT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    new wxButton(this, IDC_BROWSE, "&Browse ...", at(308, 64), size(50, 14));
    ownershipCheck_ =
        new wxCheckBox(this, IDC_OWNERSHIP_CHECK, "&Ownership Check", at(15, 82), size(72, 10));
    recursive_ = new wxCheckBox(this, IDC_RECURSIVE, "&Recursive", at(99, 82), size(48, 10));
    new wxStaticBox(this, IDC_COMMAND_LINES_GROUP, "Optional &Command Lines:", at(7, 111),
                    size(358, 97));
    commandLines_ =
        new wxListBox(this, IDC_COMMAND_LINES, at(15, 124), size(283, 74), 0, nullptr, wxLB_SINGLE);
    new wxButton(this, IDC_ADD_COMMAND_LINE, "&Add ...", at(308, 124), size(50, 14));
    new wxButton(this, IDC_DELETE_COMMAND_LINE, "&Delete", at(308, 143), size(50, 14));
    new wxButton(this, IDC_EDIT_COMMAND_LINE, "&Edit ...", at(308, 161), size(50, 14));
    AddStandardButton(IDC_HELP, 8, 212);
    AddOkAndCancel(253, 212, 11);
    for (wxWindow* text : std::initializer_list<wxWindow*>{hashRule_, pathRule_, ownershipCheck_,
                                                           recursive_, valueLabel}) {
        WidenToFitText(text);
    }
}

void CRuleDlg::SetUpResizing() {
    resizer_.Start(this);
    resizer_.AddWidthGroup({IDC_RULE_TYPE_GROUP, IDC_HASH_RULE, IDC_PATH_RULE});
    resizer_.AddWidthGroup(
        {IDC_DETAILS_GROUP, IDC_VALUE_LABEL, IDC_OWNERSHIP_CHECK, IDC_RECURSIVE});
    resizer_.Add(IDC_VALUE, DialogResizer::kSizeX);
    resizer_.Add(IDC_VALUE_NOTE, DialogResizer::kSizeX);
    resizer_.Add(IDC_COMMAND_LINES_GROUP, DialogResizer::kSizeX | DialogResizer::kSizeY);
    resizer_.Add(IDC_COMMAND_LINES, DialogResizer::kSizeX | DialogResizer::kSizeY);
    for (const int id :
         {IDC_EDIT_COMMAND_LINE, IDC_ADD_COMMAND_LINE, IDC_DELETE_COMMAND_LINE, IDC_BROWSE}) {
        resizer_.Add(id, DialogResizer::kMoveX);
    }
    resizer_.Add(IDC_OK, DialogResizer::kMoveX | DialogResizer::kMoveY);
    resizer_.Add(IDC_CANCEL, DialogResizer::kMoveX | DialogResizer::kMoveY);
    // Kept on the bottom row, or the growing command-line list would cover it.
    resizer_.Add(IDC_HELP, DialogResizer::kMoveY);
}

void CRuleDlg::EnableControls(std::initializer_list<int> ids, bool enable) {
    for (const int id : ids) {
        if (wxWindow* control = FindWindow(id)) control->Enable(enable);
    }
}

void CRuleDlg::PrepareToOpen() {
    m_ruleTypeIndex = -1;
    commandLines_->Clear();
    switch (m_rule.GetRuleType()) {
        case RULE_TYPE_HASH:
            m_valueText = platform::DocumentToWide(m_rule.GetHashText());
            m_ruleTypeIndex = 0;
            EnableControls({IDC_OWNERSHIP_CHECK, IDC_RECURSIVE}, false);
            ShowHashValue();
            break;
        case RULE_TYPE_PATH:
            m_valueText = m_rule.GetPath();
            m_ownershipCheck = m_rule.GetOwnershipCheck();
            m_recursive = m_rule.GetRecursive();
            m_ruleTypeIndex = 1;
            break;
        default:
            EnableControls({IDC_BROWSE, IDC_OWNERSHIP_CHECK, IDC_RECURSIVE, IDC_COMMAND_LINES,
                            IDC_ADD_COMMAND_LINE, IDC_EDIT_COMMAND_LINE, IDC_DELETE_COMMAND_LINE},
                           false);
            break;
    }
    if (m_ruleTypeIndex >= 0) {
        // An existing application: its type and value are fixed.
        recordCommandLines_.clear();
        for (int32_t i = 0; i < m_rule.GetCommandLineCount(); ++i) {
            const wxString shown = ShownText(m_rule.GetCommandLine(i));
            recordCommandLines_[shown] = m_rule.GetCommandLine(i);
            InsertSorted(commandLines_, shown);
        }
        EnableControls({IDC_BROWSE, IDC_HASH_RULE, IDC_PATH_RULE}, false);
    }
    LoadControls();
}

void CRuleDlg::LoadControls() {
    hashRule_->SetValue(m_ruleTypeIndex == 0);
    pathRule_->SetValue(m_ruleTypeIndex == 1);
    noRuleType_->SetValue(m_ruleTypeIndex != 0 && m_ruleTypeIndex != 1);
    PutValueText(m_valueText);
    // The options before the update below, which reads them back into the members.
    ownershipCheck_->SetValue(m_ownershipCheck);
    recursive_->SetValue(m_recursive);
    UpdateRuleControls();
}

void CRuleDlg::PutValueText(const std::wstring& text) {
    // A longer path from Browse is shown whole, so that the path check refuses it for what it
    // is; only editing is held to the limit.
    valueBytes_ = text;
    keptValue_ = ShownText(text);
    value_->ChangeValue(keptValue_);
    ShowValueNote(wxEmptyString);
}

// The box takes 256 characters. An edit that would make its text longer than that is undone
// whole, never cut to fit: a typed character beeps; a paste also leaves a note beside the box,
// so that a path that did not fit is not mistaken for one that did. A text that is already too
// long (from Browse) may still be shortened.
bool CRuleDlg::KeepValueEdit() {
    const wxString edited = value_->GetValue();
    const size_t units = platform::Utf16Length(edited.ToStdWstring());
    if (units <= kMaxValueUnits || units <= platform::Utf16Length(keptValue_.ToStdWstring())) {
        keptValue_ = edited;
        ShowValueNote(wxEmptyString);
        return true;
    }
    const size_t added = edited.length() - keptValue_.length();
    const long caret = std::max(0L, value_->GetInsertionPoint() - static_cast<long>(added));
    value_->ChangeValue(keptValue_);
    // GTK puts the caret after the insertion once this handler has run.
    CallAfter([this, caret] { value_->SetInsertionPoint(caret); });
    wxBell();
    if (added > 1)
        ShowValueNote(wxString("Not pasted: the value would exceed ")
                      << kMaxValueUnits << " characters.");
    return false;
}

void CRuleDlg::ShowValueNote(const wxString& note) {
    if (valueNote_->GetLabel() != note) valueNote_->SetLabelText(note);
}

void CRuleDlg::SaveRuleType() {
    m_ruleTypeIndex = hashRule_->GetValue() ? 0 : pathRule_->GetValue() ? 1 : -1;
}

bool CRuleDlg::SaveValueText() {
    m_valueText = KeptText(value_->GetValue(), valueBytes_);
    if (platform::Utf16Length(m_valueText) <= kMaxValueUnits) return true;
    wxBell();
    value_->SetFocus();
    return false;
}

void CRuleDlg::SaveOptions() {
    m_ownershipCheck = ownershipCheck_->GetValue();
    m_recursive = recursive_->GetValue();
}

void CRuleDlg::SaveControls() {
    SaveRuleType();
    if (SaveValueText()) SaveOptions();
}

void CRuleDlg::UpdateRuleControls() {
    SaveControls();
    const bool complete = m_ruleTypeIndex >= 0 && !m_valueText.empty();
    EnableControls({IDC_OK, IDC_COMMAND_LINES, IDC_ADD_COMMAND_LINE, IDC_EDIT_COMMAND_LINE,
                    IDC_DELETE_COMMAND_LINE},
                   complete);
}

void CRuleDlg::OnRuleType(wxCommandEvent& event) {
    const bool path = event.GetId() == IDC_PATH_RULE;
    m_ruleTypeIndex = path ? 1 : 0;
    if (path) {
        value_->Enable();
        value_->SetEditable(true);
    } else {
        ShowHashValue();
    }
    EnableControls({IDC_BROWSE}, true);
    EnableControls({IDC_OWNERSHIP_CHECK, IDC_RECURSIVE}, path);
    UpdateRuleControls();
}

// A hash comes from Browse, never from typing; its text can still be selected and copied.
void CRuleDlg::ShowHashValue() {
    value_->Enable();
    value_->SetEditable(false);
}

void CRuleDlg::OnValueChange(wxCommandEvent&) {
    if (KeepValueEdit()) UpdateRuleControls();
}

void CRuleDlg::OnBrowse(wxCommandEvent&) {
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        kExecutableFilter, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::wstring path = ChosenPath(dialog).ToStdWstring();
    if (path.empty()) return;
    SaveControls();
    if (m_ruleTypeIndex == 0) {
        HashChosenFile(path);
    } else if (m_ruleTypeIndex == 1 && !TakeChosenPath(path)) {
        return;  // as after a cancelled Browse: the user may type the path or pick another file
    }
    LoadControls();
    // The type is fixed once a file was chosen, also when its hash failed.
    EnableControls({IDC_HASH_RULE, IDC_PATH_RULE}, false);
    EnableControls(
        {IDC_COMMAND_LINES, IDC_ADD_COMMAND_LINE, IDC_EDIT_COMMAND_LINE, IDC_DELETE_COMMAND_LINE},
        true);
}

// A path rule names the file as the Windows workstations do. The file dialog gives such a path
// on Windows; on Linux the file must lie on a mounted Windows volume.
bool CRuleDlg::TakeChosenPath(const std::wstring& path) {
#ifdef _WIN32
    m_valueText = path;
    return true;
#else
    const std::optional<std::wstring> windowsPath =
        WindowsPathOfChosenFile(this, path, volumeRoots_);
    if (windowsPath) m_valueText = *windowsPath;
    return windowsPath.has_value();
#endif
}

void CRuleDlg::HashChosenFile(const std::wstring& path) {
    bool hashed = false;
    {
        wxBusyCursor wait;
        hashed = FileSize(path) > largeFileBytes_ ? HashWithProgressWindow(path)
                                                  : m_rule.ComputeHash(path);
    }
    if (!hashed) {
        platform::ShowMessage(kHashFailed);
        return;
    }
    m_rule.SetSource(path);
    m_valueText = platform::DocumentToWide(m_rule.GetHashText());
}

bool CRuleDlg::HashWithProgressWindow(const std::wstring& path) {
    wxProgressDialog progress(
        wxString(platform::kAppCaption), "Calculating the file signature ...", 1000, this,
        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    int shown = 0;
    return m_rule.ComputeHash(path, [&](uint64_t done, uint64_t total) {
        if (progressObserver_ && !progressObserver_(done, total)) return false;
        // The window shows whole thousandths; updating it for every chunk would only slow the
        // hash. The full mark waits until the digest is done.
        const int permille =
            total == 0 ? 999 : static_cast<int>(std::min<uint64_t>(done * 1000 / total, 999));
        if (permille == shown) return !progress.WasCancelled();
        shown = permille;
        return progress.Update(permille);
    });
}

void CRuleDlg::OnAddCommandLine(wxCommandEvent&) {
    CProcDlg picker(this);
    if (picker.ShowModal() != wxID_OK || picker.m_strCommandLine.empty()) return;
    InsertSorted(commandLines_, picker.m_strCommandLine);
}

void CRuleDlg::OnEditCommandLine(wxCommandEvent&) {
    const int selected = commandLines_->GetSelection();
    if (selected == wxNOT_FOUND) {
        platform::ShowMessage(L"Nothing to edit.");
        return;
    }
    CProcDlg picker(this);
    picker.m_strCommandLine = commandLines_->GetString(static_cast<unsigned>(selected));
    if (picker.ShowModal() != wxID_OK) return;
    commandLines_->Delete(static_cast<unsigned>(selected));
    InsertSorted(commandLines_, picker.m_strCommandLine);
}

void CRuleDlg::OnDeleteCommandLine(wxCommandEvent&) {
    const int selected = commandLines_->GetSelection();
    if (selected == wxNOT_FOUND) {
        platform::ShowMessage(L"Nothing to delete.");
        return;
    }
    const std::wstring text =
        commandLines_->GetString(static_cast<unsigned>(selected)).ToStdWstring();
    if (platform::ShowMessage(L"Do you really want to delete: " + text, platform::MsgButtons::YesNo,
                              platform::MsgIcon::None,
                              platform::MsgDefault::No) == platform::MsgAnswer::Yes) {
        commandLines_->Delete(static_cast<unsigned>(selected));
    }
}

bool CRuleDlg::AcceptPathRule() {
    // Its messages are shown as the editor's own.
    const bool accepted =
        CheckPathRule(m_valueText, m_ownershipCheck, platform::InstalledMessagePresenter());
    // The check trims the text and may switch the option off; the controls show what it left.
    ownershipCheck_->SetValue(m_ownershipCheck);
    PutValueText(m_valueText);
    return accepted;
}

bool CRuleDlg::AcceptHashRule() {
    // The type and text alone do not make a hash rule: a path typed before Hash Rule was
    // chosen, or a Browse whose hash failed, leaves no hash to store.
    if (m_rule.IsHashValid()) return true;
    platform::ShowMessage(kHashRequired, platform::MsgButtons::Ok, platform::MsgIcon::Stop);
    return false;
}

void CRuleDlg::StoreRule() {
    m_rule.SetRuleType(m_ruleTypeIndex == 0   ? RULE_TYPE_HASH
                       : m_ruleTypeIndex == 1 ? RULE_TYPE_PATH
                                              : RULE_TYPE_NONE);
    if (m_rule.GetRuleType() == RULE_TYPE_PATH) {
        m_rule.SetPath(m_valueText);
        m_rule.SetOwnershipCheck(m_ownershipCheck);
        m_rule.SetRecursive(m_recursive);
        m_rule.EncodePath();
    }
    m_rule.ClearCommandLines();
    for (unsigned i = 0; i < commandLines_->GetCount(); ++i) {
        const wxString shown = commandLines_->GetString(i);
        const auto recorded = recordCommandLines_.find(shown);
        m_rule.AddCommandLine(recorded != recordCommandLines_.end() ? recorded->second
                                                                    : shown.ToStdWstring());
    }
}

void CRuleDlg::OnOk(wxCommandEvent&) {
    SaveControls();
    // OK is disabled until a type is chosen; nothing gets through without one.
    if (m_ruleTypeIndex < 0) return;
    if (m_ruleTypeIndex == 1 && !AcceptPathRule()) return;
    if (m_ruleTypeIndex == 0 && !AcceptHashRule()) return;
    StoreRule();
    if (!AcceptRuleTexts()) return;
    EndModal(wxID_OK);
}

bool CRuleDlg::AcceptRuleTexts() {
    RuleTextRefusal refused;
    if (EncodeRuleTexts(m_rule, refused)) return true;
    platform::ShowMessage(refused.message, platform::MsgButtons::Ok, platform::MsgIcon::Stop);
    // The list holds the command lines in the record's order.
    if (refused.commandLine >= 0 &&
        static_cast<unsigned>(refused.commandLine) < commandLines_->GetCount()) {
        commandLines_->SetSelection(refused.commandLine);
        commandLines_->SetFocus();
    } else if (value_->IsEnabled()) {
        value_->SetFocus();
    }
    return false;
}

void CRuleDlg::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
