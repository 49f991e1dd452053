/*
 * Shows lint findings, most severe first, in a virtual list, with the selected finding's advice
 * below it and a Go To button. Run modally, Go To stores the finding's application in chosen_ and
 * ends the dialog; run through ShowModeless, it calls the goTo_ callback and the dialog stays
 * open. Whether goTo_ is set decides whether Finish and the close handler Destroy the window or
 * end the modal loop. Purpose picks the buttons: Check has only Help and OK, while BeforeSave adds
 * Cancel as the default and relabels the other button Save Anyway.
 */
#include "dialogs/lint_findings_dlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "ui/help.h"

namespace {

std::string Tally(const std::vector<LintFinding>& findings) {
    // Counts each severity in its own pass, giving, for example, "2 error(s), 0 warning(s), 1
    // note(s)".
    const auto count = [&findings](LintSeverity severity) {
        return std::to_string(std::count_if(
            findings.begin(), findings.end(),
            [severity](const LintFinding& finding) { return finding.severity == severity; }));
    };
    return count(LintSeverity::Error) + " error(s), " + count(LintSeverity::Warning) +
           " warning(s), " + count(LintSeverity::Note) + " note(s)";
}

wxString SummaryText(const std::vector<LintFinding>& findings, CLintFindingsDlg::Purpose purpose) {
    // Before a save the counts and the question are shown even when every count is zero.
    if (purpose == CLintFindingsDlg::Purpose::BeforeSave)
        return "Before saving, the check found " + Tally(findings) +
               ". Save the configuration anyway?";
    // Only the Check purpose reports an empty result as "No problems found."
    if (findings.empty()) return "No problems found.";
    return "The check found " + Tally(findings) +
           ". Go To (or a double-click) shows a finding's application.";
}

// Errors first, then warnings, then notes; the document's order within each.
std::vector<LintFinding> MostSevereFirst(std::vector<LintFinding> findings) {
    // The order follows the enum's underlying values; a stable sort keeps the document's order
    // among findings of equal severity.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) {
                         return static_cast<int>(a.severity) < static_cast<int>(b.severity);
                     });
    return findings;
}

// The rows are read from the findings as they come into view, so a document with findings on
// tens of thousands of applications opens its list at once.
class FindingsList final : public wxListCtrl {
public:
    FindingsList(wxWindow* parent, int id, const wxPoint& at, const wxSize& size,
                 const std::vector<LintFinding>& findings)
        : wxListCtrl(parent, id, at, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL),
          findings_(findings) {}

private:
    // The control calls this only for the rows in view. Columns follow the order they are appended
    // in CreateControls, and any column past 3 gets the advice. An application number of 0 or less
    // shows as blank.
    wxString OnGetItemText(long row, long column) const override {
        const LintFinding& finding = findings_[static_cast<size_t>(row)];
        switch (column) {
            case 0:
                return SeverityWord(finding.severity);
            case 1:
                return finding.id;
            case 2:
                return finding.app > 0 ? std::to_string(finding.app) : std::string();
            case 3:
                return platform::DocumentToDisplay(finding.name);
            default:
                return platform::DocumentToDisplay(finding.advice);
        }
    }

    // Refers to the dialog's findings_, which is filled before the list is created and is not
    // changed afterwards.
    const std::vector<LintFinding>& findings_;
};

}  // namespace

CLintFindingsDlg::CLintFindingsDlg(wxWindow* owner, std::vector<LintFinding> findings,
                                   Purpose purpose)
    : StandardDialog(owner, "Check Configuration", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                     wxSize(400, 210), kHelpChecking),
      findings_(MostSevereFirst(std::move(findings))) {
    CreateControls(purpose);
    summary_->SetLabel(SummaryText(findings_, purpose));
    SetUpResizing();

    Bind(wxEVT_LIST_ITEM_SELECTED, &CLintFindingsDlg::OnSelect, this, IDC_FINDINGS);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CLintFindingsDlg::OnSelect, this, IDC_FINDINGS);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CLintFindingsDlg::OnActivate, this, IDC_FINDINGS);
    Bind(wxEVT_BUTTON, &CLintFindingsDlg::OnGoTo, this, IDC_GO_TO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, IDC_CANCEL);
    // A modeless dialog is destroyed when its close box is used; a modal one passes the event on
    // to the default handling.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (goTo_)
            Destroy();
        else
            event.Skip();
    });
}

// The callback must be set before showing, because Finish, the close handler and OnGoTo all test
// it; the list is filled here through PrepareToOpen.
void CLintFindingsDlg::ShowModeless(std::function<void(int32_t app)> goTo) {
    goTo_ = std::move(goTo);
    CentreOnParent();
    PrepareToOpen();
    Show();
}

void CLintFindingsDlg::Finish(int code) {
    if (goTo_)
        Destroy();
    else
        EndModal(code);
}

// Notes alone never hold up a save, while a single warning or error does; an empty list gives
// false.
bool CLintFindingsDlg::HoldsUpSave(const std::vector<LintFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const LintFinding& finding) {
        return finding.severity != LintSeverity::Note;
    });
}

void CLintFindingsDlg::CreateControls(Purpose purpose) {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order.
    // A label's mnemonic leads to the control created next.
    summary_ = new wxStaticText(this, IDC_SUMMARY, "", at(7, 7), size(386, 16));
    WidenToFitText(new wxStaticText(this, wxID_ANY, "&Findings:", at(7, 25), size(40, 8)));
    list_ = new FindingsList(this, IDC_FINDINGS, at(7, 35), size(386, 103), findings_);
    const struct {
        const char* heading;
        int width;  // dialog units
    } columns[] = {
        {"Severity", 36}, {"Finding", 90}, {"Application", 44}, {"Name", 90}, {"Advice", 300}};
    for (const auto& column : columns)
        list_->AppendColumn(column.heading, wxLIST_FORMAT_LEFT, size(column.width, 0).x);
    WidenToFitText(new wxStaticText(this, IDC_ADVICE_LABEL, "A&dvice:", at(7, 141), size(40, 8)));
    advice_ = new wxTextCtrl(this, IDC_ADVICE, "", at(7, 151), size(386, 28),
                             wxTE_MULTILINE | wxTE_READONLY);
    new wxButton(this, IDC_GO_TO, "&Go To", at(7, 189), size(50, 14));
    // The Check purpose has nothing to cancel, so it gets no Cancel button and Esc acts as OK.
    if (purpose == Purpose::Check) {
        AddStandardButton(IDC_HELP, 287, 189);
        AddStandardButton(IDC_OK, 343, 189);
        SetEscapeId(IDC_OK);  // nothing to cancel: Esc closes as OK does
        return;
    }
    AddStandardButton(IDC_HELP, 231, 189);
    AddOkAndCancel(287, 189, 6)->SetLabel("&Save Anyway");
    // Enter must not send out a policy with a mistake in it.
    dynamic_cast<wxButton*>(FindWindow(IDC_CANCEL))->SetDefault();
}

void CLintFindingsDlg::SetUpResizing() {
    resizer_.Start(this);
    resizer_.Add(IDC_SUMMARY, DialogResizer::kSizeX);
    resizer_.Add(IDC_FINDINGS, DialogResizer::kSizeX | DialogResizer::kSizeY);
    resizer_.Add(IDC_ADVICE_LABEL, DialogResizer::kMoveY);
    resizer_.Add(IDC_ADVICE, DialogResizer::kSizeX | DialogResizer::kMoveY);
    resizer_.Add(IDC_GO_TO, DialogResizer::kMoveY);
    // The test skips the Cancel button, which exists only for BeforeSave.
    for (const int id : {IDC_HELP, IDC_OK, IDC_CANCEL})
        if (FindWindow(id)) resizer_.Add(id, DialogResizer::kMoveX | DialogResizer::kMoveY);
}

void CLintFindingsDlg::PrepareToOpen() {
    // Reset so that an application from an earlier Go To does not remain.
    chosen_ = 0;
    FillList();
    if (!findings_.empty())
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ShowSelected();
    list_->SetFocus();
}

void CLintFindingsDlg::FillList() {
    // A virtual list stores no rows: setting the count is enough, and the rows are read from
    // findings_ when they are drawn.
    list_->SetItemCount(static_cast<long>(findings_.size()));
    list_->Refresh();
}

int CLintFindingsDlg::SelectedRow() const {
    return static_cast<int>(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// The advice in full, and Go To only for a finding that has an application to show.
void CLintFindingsDlg::ShowSelected() {
    const int row = SelectedRow();
    const LintFinding* finding = row >= 0 ? &findings_[static_cast<size_t>(row)] : nullptr;
    // ChangeValue sends no text event, unlike SetValue.
    advice_->ChangeValue(finding ? wxString(platform::DocumentToDisplay(finding->advice))
                                 : wxString());
    // Go To is enabled only for a selected finding whose application number is above 0.
    FindWindow(IDC_GO_TO)->Enable(finding && finding->app > 0);
}

void CLintFindingsDlg::OnSelect(wxListEvent&) { ShowSelected(); }

void CLintFindingsDlg::OnActivate(wxListEvent&) {
    // Activating a row, by double-click or Enter, takes the same path as Go To; the made-up event
    // only fills the parameter.
    wxCommandEvent goTo(wxEVT_BUTTON, IDC_GO_TO);
    OnGoTo(goTo);
}

void CLintFindingsDlg::OnGoTo(wxCommandEvent&) {
    const int row = SelectedRow();
    // The check repeats the button's enable condition, because activating a row reaches this code
    // whatever the button's state.
    if (row < 0 || findings_[static_cast<size_t>(row)].app <= 0) return;
    // In the modal case the dialog ends with wxID_CANCEL rather than wxID_OK, so the result never
    // reads as Save Anyway, and chosen_ names the application to show.
    chosen_ = findings_[static_cast<size_t>(row)].app;
    if (goTo_)
        goTo_(chosen_);
    else
        EndModal(wxID_CANCEL);
}
