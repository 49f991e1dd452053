#pragma once
// The findings of a check of the document in the window: one row per finding (severity, id,
// application number, name, advice), errors first, the advice of the chosen row in full below.
// Choosing a finding (Go To or a double-click) names the application to show: a check's list
// stays open beside the main window, so that the next finding is one click away; before a save
// the dialog closes. Before a save the same findings come with Save Anyway and Cancel, Cancel the
// default: a policy with a mistake goes out only when the administrator says so.
#include <cstdint>
#include <functional>
#include <vector>

#include "config/lint.h"
#include "ui/dialog_resize.h"
#include "ui/standard_dialog.h"

class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class CLintFindingsDlg : public StandardDialog {
public:
    enum ControlId {
        IDC_SUMMARY = 2100,
        IDC_FINDINGS = 2101,
        IDC_ADVICE = 2102,
        IDC_GO_TO = 2103,
        IDC_ADVICE_LABEL = 2104,
    };
    // Check: the findings alone, closed with OK. BeforeSave: OK reads Save Anyway.
    enum class Purpose { Check, BeforeSave };

    CLintFindingsDlg(wxWindow* owner, std::vector<LintFinding> findings, Purpose purpose);

    // Shows the findings without waiting for them to close: Go To and a double-click hand the
    // finding's application to goTo and leave the list open; OK, Esc and the close box close
    // and destroy it.
    void ShowModeless(std::function<void(int32_t app)> goTo);

    // Whether these findings hold up a save: an error or a warning does, notes alone do not.
    static bool HoldsUpSave(const std::vector<LintFinding>& findings);

    // The findings in the order the list shows them: errors, then warnings, then notes, each in
    // the order of the document.
    const std::vector<LintFinding>& Findings() const { return findings_; }
    // After Go To or a double-click (the dialog ends with wxID_CANCEL): the finding's
    // application; otherwise 0.
    int32_t ChosenApplication() const { return chosen_; }

private:
    void CreateControls(Purpose purpose);
    void SetUpResizing();
    void PrepareToOpen() override;
    void FillList();
    void ShowSelected();
    int SelectedRow() const;

    void OnSelect(wxListEvent& event);
    void OnActivate(wxListEvent& event);
    void OnGoTo(wxCommandEvent& event);
    // Ends a modal run with code; closes a modeless list for good.
    void Finish(int code);

    std::vector<LintFinding> findings_;
    wxStaticText* summary_ = nullptr;
    wxListCtrl* list_ = nullptr;
    wxTextCtrl* advice_ = nullptr;
    int32_t chosen_ = 0;
    std::function<void(int32_t)> goTo_;  // set only while shown modeless
    DialogResizer resizer_;
};
