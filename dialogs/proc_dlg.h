#pragma once
// The command-line picker: one allowed command line in an edit field, and below it the command
// lines of the processes running on this machine, so that an exact one can be copied; a filter
// narrows them to those that hold its text, and a long one is shown whole in a tool tip.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_resize.h"
#include "ui/standard_dialog.h"

class CProc;
class wxButton;
class wxListBox;
class wxTextCtrl;

class CProcDlg : public StandardDialog {
public:
    // Besides OK, Cancel and Help (StandardDialog).
    enum ControlId {
        IDC_PROCESS_LIST = 2000,
        IDC_COPY = 2001,
        IDC_COMMAND_LINE = 2017,
        IDC_FILTER = 2019,
        IDC_FILTER_LABEL = 2020,
    };
    static constexpr size_t kMaxCommandLineUnits = 512;

    // owner: the window the picker is modal to; none: the active window.
    explicit CProcDlg(wxWindow* owner = nullptr);
    ~CProcDlg() override;

    // The command line: set by the caller before ShowModal, which fills the process list, puts
    // it into the field and runs the picker. After wxID_OK it holds the accepted command line,
    // 1 to 512 UTF-16 units; after wxID_CANCEL it is as the caller set it.
    std::wstring m_strCommandLine;

    // Where the picker gets its process enumerator; tests give it a fake process table.
    // Returns the previous factory; an empty one restores the real /proc.
    using ProcFactory = std::function<std::unique_ptr<CProc>()>;
    static ProcFactory SetProcFactory(ProcFactory factory);

private:
    void CreateControls();
    void SetUpResizing();
    void PrepareToOpen() override;
    void FillProcessList(CProc& proc);
    void ShowFilteredProcesses();
    void ShowWholeCommandLine(int entry);
    void ReadCommandLineField();

    void OnCommandLineChange(wxCommandEvent& event);
    void OnCopySelected(wxCommandEvent& event);
    void OnFilterChange(wxCommandEvent& event);
    void OnSelectProcess(wxCommandEvent& event);
    void OnListMotion(wxMouseEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* commandLineField_ = nullptr;
    wxListBox* processList_ = nullptr;
    wxTextCtrl* filter_ = nullptr;
    std::vector<std::wstring> processes_;  // every command line read, the filter's or not
    wxButton* okButton_ = nullptr;
    std::wstring openingCommandLine_;
    DialogResizer resizer_;
};
