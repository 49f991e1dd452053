/*
 * Lets the user type a command line or copy one from the running processes. PrepareToOpen gets a
 * CProc from the factory, which is a test's when one is set and CProcImpl otherwise. It tries to
 * enable the debug privilege, reads every command line into processes_ and shows them through the
 * filter. The caller's m_strCommandLine goes into the field and is kept so that Cancel can restore
 * it. Each edit writes the field back into m_strCommandLine and enables OK only while it is
 * non-empty. OK refuses a text longer than kMaxCommandLineUnits UTF-16 units.
 */
#include "dialogs/proc_dlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/process_list.h"
#include "platform/resources.h"
#include "ui/help.h"
#include "ui/sorted_list_box.h"

namespace {

// String resource for the message OnOk shows when the command line is over the limit.
constexpr unsigned kCommandLineTooLongId = 62409;

const wchar_t kPrivilegeMessage[] =
    L"Could not enable Debug Privileges (privilege can only be enabled if held): some "
    L"applications may not be shown.\n\nYou need to either grant the privilege to the current "
    L"user account or make the user account member of a local group that has the  Debug "
    L"privilege.";

// A function-local static, built on first use; it stays empty until SetProcFactory installs a
// factory.
CProcDlg::ProcFactory& Factory() {
    static CProcDlg::ProcFactory factory;
    return factory;
}

std::unique_ptr<CProc> MakeProc() {
    // An empty factory falls through to the real enumerator.
    if (Factory()) return Factory()();
    return std::make_unique<CProcImpl>();
}

}  // namespace

CProcDlg::ProcFactory CProcDlg::SetProcFactory(ProcFactory factory) {
    // The caller gets the old factory back so that it can restore it later, for example at the end
    // of a test.
    ProcFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

CProcDlg::CProcDlg(wxWindow* owner)
    : StandardDialog(owner, "Enter Command Line or copy it from a running process",
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxSize(371, 233),
                     kHelpCommandLines) {
    CreateControls();
    SetUpResizing();

    Bind(wxEVT_TEXT, &CProcDlg::OnCommandLineChange, this, IDC_COMMAND_LINE);
    Bind(wxEVT_BUTTON, &CProcDlg::OnCopySelected, this, IDC_COPY);
    Bind(wxEVT_LISTBOX_DCLICK, &CProcDlg::OnCopySelected, this, IDC_PROCESS_LIST);
    Bind(wxEVT_LISTBOX, &CProcDlg::OnSelectProcess, this, IDC_PROCESS_LIST);
    Bind(wxEVT_TEXT, &CProcDlg::OnFilterChange, this, IDC_FILTER);
    // Mouse motion is not a command event and does not reach the dialog, so it is bound on the
    // list itself.
    processList_->Bind(wxEVT_MOTION, &CProcDlg::OnListMotion, this);
    Bind(wxEVT_BUTTON, &CProcDlg::OnOk, this, IDC_OK);
    Bind(wxEVT_BUTTON, &CProcDlg::OnCancel, this, IDC_CANCEL);
}

CProcDlg::~CProcDlg() = default;

void CProcDlg::CreateControls() {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order; a label's mnemonic leads to the control created next. The filter,
    // at the right end of the list's heading, comes before the list it narrows.
    WidenToFitText(new wxStaticText(this, wxID_ANY, "&Command Line:", at(7, 7), size(50, 8)));
    commandLineField_ =
        new wxTextCtrl(this, IDC_COMMAND_LINE, wxEmptyString, at(7, 18), size(357, 14));
    WidenToFitText(new wxStaticText(this, IDC_FILTER_LABEL, "&Filter:", at(214, 42), size(24, 8)));
    filter_ = new wxTextCtrl(this, IDC_FILTER, wxEmptyString, at(244, 39), size(120, 13));
    filter_->SetToolTip("Shows only the processes whose command line holds this text");
    WidenToFitText(new wxStaticText(this, wxID_ANY, "&Running processes:", at(7, 43), size(64, 8)));
    processList_ =
        new wxListBox(this, IDC_PROCESS_LIST, at(7, 54), size(357, 150), 0, nullptr, wxLB_SINGLE);
    new wxButton(this, IDC_COPY, "Co&py selected to Command Line field", at(7, 212), size(126, 14));
    AddStandardButton(IDC_HELP, 144, 212);
    okButton_ = AddOkAndCancel(252, 212, 12);
}

void CProcDlg::SetUpResizing() {
    resizer_.Start(this);
    resizer_.Add(IDC_COMMAND_LINE, DialogResizer::kSizeX);
    resizer_.Add(IDC_PROCESS_LIST, DialogResizer::kSizeX | DialogResizer::kSizeY);
    resizer_.Add(IDC_FILTER_LABEL, DialogResizer::kMoveX);
    resizer_.Add(IDC_FILTER, DialogResizer::kMoveX);
    resizer_.Add(IDC_COPY, DialogResizer::kMoveY);
    resizer_.Add(IDC_OK, DialogResizer::kMoveX | DialogResizer::kMoveY);
    resizer_.Add(IDC_CANCEL, DialogResizer::kMoveX | DialogResizer::kMoveY);
    // Kept on the bottom row, or the growing list would cover it.
    resizer_.Add(IDC_HELP, DialogResizer::kMoveY);
}

void CProcDlg::PrepareToOpen() {
    std::unique_ptr<CProc> proc = MakeProc();
    // A failure only warns; the list is still filled, perhaps with fewer processes.
    if (!proc->EnablePrivilege(L"SeDebugPrivilege")) {
        platform::ShowMessage(kPrivilegeMessage, platform::MsgButtons::Ok, platform::MsgIcon::Stop);
    }
    FillProcessList(*proc);
    // Edits write straight into m_strCommandLine, so the value passed in is kept here for
    // OnCancel.
    openingCommandLine_ = m_strCommandLine;
    commandLineField_->ChangeValue(m_strCommandLine);
    // ChangeValue sends no text event, so OK's state is set here from the starting value.
    okButton_->Enable(!m_strCommandLine.empty());
    commandLineField_->SetFocus();
}

void CProcDlg::FillProcessList(CProc& proc) {
    processes_ = ListProcessCommandLines(proc);
    // ChangeValue does not fire OnFilterChange, so the list is shown explicitly on the next line.
    filter_->ChangeValue(wxEmptyString);
    ShowFilteredProcesses();
}

// The processes whose command line holds the filter's text, whatever its case.
void CProcDlg::ShowFilteredProcesses() {
    // Both sides are lowercased to make the match case-blind; an empty filter shows every process.
    const wxString wanted = filter_->GetValue().Lower();
    // Freeze and Thaw hold back redrawing while the list is rebuilt one entry at a time.
    processList_->Freeze();
    processList_->Clear();
    for (const std::wstring& commandLine : processes_) {
        if (wanted.empty() || wxString(commandLine).Lower().Contains(wanted))
            InsertSorted(processList_, commandLine);
    }
    processList_->Thaw();
    // The entries have changed, so wxNOT_FOUND clears any tip left from the old list.
    ShowWholeCommandLine(wxNOT_FOUND);
}

// A command line longer than the list is wide is shown whole in the list's tool tip, for the
// entry under the pointer or, from the keyboard, the one selected; one that fits needs no tip.
void CProcDlg::ShowWholeCommandLine(int entry) {
    wxString whole =
        entry == wxNOT_FOUND ? wxString() : processList_->GetString(static_cast<unsigned>(entry));
    // The room the row leaves for its text, less the padding the theme puts around it.
    const int room = processList_->GetClientSize().x - processList_->FromDIP(16);
    // A text that fits is emptied, which removes the tip below.
    if (processList_->GetTextExtent(whole).x <= room) whole.clear();
    // While the pointer stays on one entry the tip is not set again.
    if (processList_->GetToolTipText() == whole) return;
    if (whole.empty())
        processList_->UnsetToolTip();
    else
        processList_->SetToolTip(whole);
}

void CProcDlg::OnFilterChange(wxCommandEvent&) { ShowFilteredProcesses(); }

void CProcDlg::OnSelectProcess(wxCommandEvent&) {
    ShowWholeCommandLine(processList_->GetSelection());
}

void CProcDlg::OnListMotion(wxMouseEvent& event) {
    ShowWholeCommandLine(processList_->HitTest(event.GetPosition()));
    // Skip lets the list go on with its own handling of the motion.
    event.Skip();
}

void CProcDlg::ReadCommandLineField() {
    m_strCommandLine = commandLineField_->GetValue().ToStdWstring();
    // An over-long text is still kept in m_strCommandLine; the beep only warns. For example, 513
    // units beeps here and OnOk then refuses it.
    if (platform::Utf16Length(m_strCommandLine) > kMaxCommandLineUnits) {
        wxBell();
        commandLineField_->SetFocus();
    }
}

void CProcDlg::OnCommandLineChange(wxCommandEvent&) {
    ReadCommandLineField();
    okButton_->Enable(!m_strCommandLine.empty());
}

void CProcDlg::OnCopySelected(wxCommandEvent&) {
    const int selected = processList_->GetSelection();
    if (selected == wxNOT_FOUND) return;
    // SetValue, unlike ChangeValue, sends a text event, so OnCommandLineChange runs and enables
    // OK.
    m_strCommandLine = processList_->GetString(static_cast<unsigned>(selected)).ToStdWstring();
    commandLineField_->SetValue(m_strCommandLine);
}

void CProcDlg::OnOk(wxCommandEvent&) {
    // The field is read again so that the check below sees its latest text.
    ReadCommandLineField();
    if (platform::Utf16Length(m_strCommandLine) > kMaxCommandLineUnits) {
        platform::ShowMessage(platform::LoadStringRes(kCommandLineTooLongId),
                              platform::MsgButtons::Ok, platform::MsgIcon::Stop);
        return;
    }
    // OK is disabled while the field is empty; an empty command line never gets through.
    if (m_strCommandLine.empty()) return;
    EndModal(wxID_OK);
}

void CProcDlg::OnCancel(wxCommandEvent&) {
    // The value passed in is put back, undoing whatever the edits wrote into m_strCommandLine.
    m_strCommandLine = openingCommandLine_;
    EndModal(wxID_CANCEL);
}
