/*
 * Shows the kept versions in a list and records which one the administrator picked. The
 * constructor builds the summary text, the controls and their resizing, and binds the selection
 * and button handlers. PrepareToOpen resets the choice, adds one row per version from
 * HistoryRowTexts and selects the first row. Compare and Restore both go through Choose, which
 * stores the choice and the selected row and ends with wxID_OK. ChosenVersion then maps that row
 * back into versions_, because the rows are added in versions_ order. Close ends with wxID_CANCEL
 * and leaves the choice at None.
 */
#include "dialogs/history_dlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <utility>

#include "platform/locale_text.h"
#include "ui/help.h"

// A version with no signer reads "(did not verify)". A negative application count leaves its
// column blank: -1 gives "", and 12 gives "12".
std::vector<std::string> HistoryRowTexts(const KeptVersion& version) {
    std::string signer = "(did not verify)";
    if (version.signer)
        signer = (version.signer->isDefault ? "default key " : "administrator's key ") +
                 version.signer->fingerprint;
    return {ReplacedAtText(version.replacedAt), version.replacedBy, signer,
            version.applications < 0 ? std::string() : std::to_string(version.applications),
            version.summary};
}

CHistoryDlg::CHistoryDlg(wxWindow* owner, const wxString& fileTitle,
                         std::vector<KeptVersion> versions, uint64_t totalBytes,
                         uint64_t limitBytes)
    : StandardDialog(owner, "History of " + fileTitle, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                     wxSize(420, 200), kHelpHistory),
      versions_(std::move(versions)) {
    // Either opening sentence gets the size sentence appended below, so the bound shows even when
    // the history is empty.
    summary_ =
        versions_.empty()
            ? "No earlier version of " + fileTitle + " is kept."
            : wxString::Format("Versions of %s that saves replaced, newest first. ", fileTitle);
    summary_ +=
        wxString::Format("The history holds %s of %s.", SizeText(totalBytes), SizeText(limitBytes));
    CreateControls();
    SetUpResizing();
    Bind(
        wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); }, IDC_VERSIONS);
    Bind(
        wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); }, IDC_VERSIONS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(Choice::Compare); }, IDC_COMPARE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(Choice::Restore); }, IDC_RESTORE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CANCEL);
}

const KeptVersion* CHistoryDlg::ChosenVersion() const {
    // chosenRow_ stays -1 until Choose runs, so this is null after Close; a row indexes versions_
    // directly, because row i holds versions_[i].
    return chosenRow_ >= 0 ? &versions_[static_cast<size_t>(chosenRow_)] : nullptr;
}

void CHistoryDlg::CreateControls() {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order.
    new wxStaticText(this, IDC_SUMMARY, summary_, at(7, 7), size(406, 16));
    list_ = new wxListCtrl(this, IDC_VERSIONS, at(7, 26), size(406, 144),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    const struct {
        const char* heading;
        int width;  // dialog units
    } columns[] = {{"Replaced", 78},
                   {"By", 60},
                   {"Signed with", 110},
                   {"Applications", 45},
                   {"Changed by the next save", 110}};
    for (const auto& column : columns)
        list_->AppendColumn(column.heading, wxLIST_FORMAT_LEFT, size(column.width, 0).x);
    new wxButton(this, IDC_COMPARE, "&Compare", at(7, 179), size(50, 14));
    new wxButton(this, IDC_RESTORE, "&Restore", at(63, 179), size(50, 14));
    AddStandardButton(IDC_HELP, 307, 179);
    // Nothing is done by closing: Close, Esc and Enter on it leave the document as it is.
    wxButton* close = AddStandardButton(IDC_CANCEL, 363, 179);
    close->SetLabel("Close");
    close->SetDefault();
}

void CHistoryDlg::SetUpResizing() {
    resizer_.Start(this);
    resizer_.Add(IDC_SUMMARY, DialogResizer::kSizeX);
    resizer_.Add(IDC_VERSIONS, DialogResizer::kSizeX | DialogResizer::kSizeY);
    // Compare and Restore stay at the bottom left, while Help and Close follow the bottom-right
    // corner.
    for (const int id : {IDC_COMPARE, IDC_RESTORE}) resizer_.Add(id, DialogResizer::kMoveY);
    for (const int id : {IDC_HELP, IDC_CANCEL})
        resizer_.Add(id, DialogResizer::kMoveX | DialogResizer::kMoveY);
}

void CHistoryDlg::PrepareToOpen() {
    // Reset on each opening, so a choice made in an earlier showing does not survive.
    choice_ = Choice::None;
    chosenRow_ = -1;
    list_->DeleteAllItems();
    for (size_t row = 0; row < versions_.size(); ++row) {
        const std::vector<std::string> texts = HistoryRowTexts(versions_[row]);
        // The row texts are in the locale's encoding and are turned into wide strings for the
        // control.
        const long item =
            list_->InsertItem(static_cast<long>(row), platform::LocaleToWide(texts[0]));
        for (size_t column = 1; column < texts.size(); ++column)
            list_->SetItem(item, static_cast<int>(column), platform::LocaleToWide(texts[column]));
    }
    // Selecting the newest version makes Compare and Restore usable at once; with no versions they
    // stay disabled.
    if (!versions_.empty())
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    UpdateButtons();
    list_->SetFocus();
}

int CHistoryDlg::SelectedRow() const {
    // Searching from -1 finds the first selected item, or gives -1 when nothing is selected; the
    // list allows only one selection.
    return static_cast<int>(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CHistoryDlg::UpdateButtons() {
    const bool selected = SelectedRow() >= 0;
    FindWindow(IDC_COMPARE)->Enable(selected);
    FindWindow(IDC_RESTORE)->Enable(selected);
}

void CHistoryDlg::Choose(Choice choice) {
    const int row = SelectedRow();
    // Ignores a press when no row is selected, so a choice is never recorded without a row.
    if (row < 0) return;
    choice_ = choice;
    chosenRow_ = row;
    EndModal(wxID_OK);
}
