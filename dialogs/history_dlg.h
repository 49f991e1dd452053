#pragma once
// The versions of the document's file that its saves replaced, newest first: when each was
// replaced and by whom, the key it was signed with, its applications and what the next save
// changed in it, with how much the history holds. Compare and Restore close the dialog and name
// the version for the caller: the dialog itself reads and writes nothing.
#include <string>
#include <vector>

#include "config/version_history.h"
#include "ui/dialog_resize.h"
#include "ui/standard_dialog.h"

class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CHistoryDlg : public StandardDialog {
public:
    enum ControlId {
        IDC_SUMMARY = 2300,
        IDC_VERSIONS = 2301,
        IDC_COMPARE = 2302,
        IDC_RESTORE = 2303,
    };
    // What the administrator chose: nothing (Close), or a version to compare or restore.
    enum class Choice { None, Compare, Restore };

    // fileTitle: the document's file, as the caption shows it; totalBytes and limitBytes: the
    // size of the whole history and its bound.
    CHistoryDlg(wxWindow* owner, const wxString& fileTitle, std::vector<KeptVersion> versions,
                uint64_t totalBytes, uint64_t limitBytes);

    Choice Chosen() const { return choice_; }
    // The version chosen for Compare or Restore.
    const KeptVersion* ChosenVersion() const;

private:
    void CreateControls();
    void SetUpResizing();
    void PrepareToOpen() override;
    int SelectedRow() const;
    void UpdateButtons();
    void Choose(Choice choice);

    std::vector<KeptVersion> versions_;
    wxString summary_;
    wxListCtrl* list_ = nullptr;
    Choice choice_ = Choice::None;
    int chosenRow_ = -1;
    DialogResizer resizer_;
};

// The text of a version's row in the list, column by column: replaced, by, signed with,
// applications, what the next save changed.
std::vector<std::string> HistoryRowTexts(const KeptVersion& version);
