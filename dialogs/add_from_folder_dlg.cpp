/*
 * Lists the files the administrator may add and returns the ones left checked. The constructor
 * keeps the folders, the files and the known source map, builds the controls, registers how each
 * one resizes and binds the handlers. PrepareToOpen makes the first listing, and each edit of the
 * endings field makes another: ListFiles rebuilds listed_, and FillList turns it into rows. Row i
 * of the list always shows listed_[i], and OnOk relies on that when it copies the checked rows
 * into chosen_.
 */
#include "dialogs/add_from_folder_dlg.h"

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "rules/executable_listing.h"
#include "ui/help.h"

namespace {
// Names only the first folder and counts the rest; for example, three folders read as the first
// folder's path followed by " and 2 more folders". With no folders at all, only the files named
// one by one are listed.
wxString FolderLine(const std::vector<std::wstring>& folders) {
    if (folders.empty()) return "Dropped files";
    wxString line = folders.front();
    if (folders.size() > 1) line += wxString::Format(" and %zu more folders", folders.size() - 1);
    return line;
}
}  // namespace

CAddFromFolderDlg::CAddFromFolderDlg(wxWindow* owner, std::vector<std::wstring> folders,
                                     std::vector<std::wstring> files,
                                     std::map<std::wstring, int32_t> knownSources)
    : StandardDialog(owner, "Add from Folder", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                     wxSize(360, 240), kHelpAddingMany),
      folders_(std::move(folders)),
      files_(std::move(files)),
      knownSources_(std::move(knownSources)) {
    CreateControls();
    SetUpResizing();
    Bind(wxEVT_TEXT, &CAddFromFolderDlg::OnExtensionsChange, this, IDC_EXTENSIONS);
    Bind(wxEVT_BUTTON, &CAddFromFolderDlg::OnOk, this, IDC_OK);
}

CAddFromFolderDlg::~CAddFromFolderDlg() = default;

void CAddFromFolderDlg::CreateControls() {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order.
    new wxStaticText(this, IDC_FOLDER, FolderLine(folders_), at(7, 7), size(346, 8),
                     wxST_ELLIPSIZE_MIDDLE);
    // A label's mnemonic leads to the control created next.
    WidenToFitText(new wxStaticText(this, wxID_ANY, "File &types:", at(7, 22), size(40, 8)));
    // Created before the constructor binds wxEVT_TEXT, so this starting text triggers no listing;
    // PrepareToOpen makes the first one with ".exe".
    extensionsField_ = new wxTextCtrl(this, IDC_EXTENSIONS, ".exe", at(50, 20), size(100, 14));
    extensionsField_->SetToolTip("Endings of the files to list, such as .exe,.com");
    WidenToFitText(new wxStaticText(this, wxID_ANY, "&Files:", at(7, 39), size(40, 8)));
    list_ = new wxListCtrl(this, IDC_FILE_LIST, at(7, 49), size(346, 151),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    list_->EnableCheckBoxes();
    // Widths are given in dialog units; only the converted x is used.
    list_->AppendColumn("File", wxLIST_FORMAT_LEFT, DialogSize(250, 0).x);
    list_->AppendColumn("Rule for this path", wxLIST_FORMAT_LEFT, DialogSize(80, 0).x);
    problemsText_ =
        new wxStaticText(this, IDC_LIST_PROBLEMS, "", at(7, 204), size(346, 8), wxST_ELLIPSIZE_END);
    AddStandardButton(IDC_HELP, 7, 219);
    AddOkAndCancel(241, 219, 12);
}

void CAddFromFolderDlg::SetUpResizing() {
    // The file list takes up both growth directions, the problem line and the buttons follow the
    // bottom edge, OK and Cancel also follow the right edge, and Help stays at the left.
    resizer_.Start(this);
    resizer_.Add(IDC_FOLDER, DialogResizer::kSizeX);
    resizer_.Add(IDC_FILE_LIST, DialogResizer::kSizeX | DialogResizer::kSizeY);
    resizer_.Add(IDC_LIST_PROBLEMS, DialogResizer::kSizeX | DialogResizer::kMoveY);
    resizer_.Add(IDC_OK, DialogResizer::kMoveX | DialogResizer::kMoveY);
    resizer_.Add(IDC_CANCEL, DialogResizer::kMoveX | DialogResizer::kMoveY);
    resizer_.Add(IDC_HELP, DialogResizer::kMoveY);
}

void CAddFromFolderDlg::PrepareToOpen() {
    ListFiles();
    list_->SetFocus();
}

// Listing only reads names, so it runs here, at each change of the endings: the list follows
// the field as it is typed.
void CAddFromFolderDlg::ListFiles() {
    const ExtensionList extensions =
        ParseExtensionList(extensionsField_->GetValue().ToStdWstring());
    // Each listing starts again from the files named one by one, so they always come first and the
    // endings never filter them; each folder's finds follow in folder order.
    listed_ = files_;
    size_t problems = 0;
    std::wstring firstProblem;
    for (const std::wstring& folder : folders_) {
        ExecutableListing listing = ListExecutables(folder, extensions);
        listed_.insert(listed_.end(), listing.files.begin(), listing.files.end());
        // Only the first problem of the first folder that reported any is kept for the message,
        // while every problem is counted; for example, folders with 3 and 1 problems give "4
        // entries could not be read, such as" followed by that first path and its reason.
        if (!listing.problems.empty() && firstProblem.empty())
            firstProblem = listing.problems.front().path + L": " +
                           wxString(listing.problems.front().reason).ToStdWstring();
        problems += listing.problems.size();
    }
    // An empty label clears a message left over from an earlier listing that had problems.
    problemsText_->SetLabel(problems == 0
                                ? wxString()
                                : wxString::Format("%zu entries could not be read, such as %s",
                                                   problems, wxString(firstProblem)));
    FillList();
}

void CAddFromFolderDlg::FillList() {
    // Freeze and Thaw keep the control from repainting once per inserted row.
    list_->Freeze();
    list_->DeleteAllItems();
    for (size_t i = 0; i < listed_.size(); ++i) {
        // The list was just emptied and each row goes in at the end, so the returned row equals i.
        const long row = list_->InsertItem(static_cast<long>(i), listed_[i]);
        // Only the identical path string, as a key of the map, counts as an existing rule.
        const auto known = knownSources_.find(listed_[i]);
        list_->SetItem(row, kRuleColumn,
                       known == knownSources_.end()
                           ? wxString()
                           : wxString::Format("application %d", known->second));
        // Every row starts checked, so relisting after an edit of the endings checks again any row
        // the user had unchecked.
        list_->CheckItem(row, true);
    }
    list_->Thaw();
}

void CAddFromFolderDlg::OnExtensionsChange(wxCommandEvent&) { ListFiles(); }

void CAddFromFolderDlg::OnOk(wxCommandEvent&) {
    // Cleared first, so pressing OK a second time cannot add the same files twice.
    chosen_.clear();
    for (size_t i = 0; i < listed_.size(); ++i)
        if (list_->IsItemChecked(static_cast<long>(i))) chosen_.push_back(listed_[i]);
    EndModal(wxID_OK);
}
