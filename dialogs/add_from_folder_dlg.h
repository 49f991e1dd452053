#pragma once
// The executables to add hash rules for: those of the folders found (in every subfolder) with the
// endings in the field above the list, and files named one by one, each with a check box and
// whether the document already has a hash rule taken from that very path. The hashes are taken
// after OK, so a rule is known here only by its source path; the hash decides when adding.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/dialog_resize.h"
#include "ui/standard_dialog.h"

class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

class CAddFromFolderDlg : public StandardDialog {
public:
    // Besides OK, Cancel and Help (StandardDialog).
    enum ControlId {
        IDC_FOLDER = 2100,
        IDC_EXTENSIONS = 2101,
        IDC_FILE_LIST = 2102,
        IDC_LIST_PROBLEMS = 2103,
    };
    enum Column { kFileColumn = 0, kRuleColumn = 1 };

    // folders: listed with the endings of the field (".exe" at first); files: listed as given.
    // knownSources: the document's hash rules by source path (HashRulesBySource).
    CAddFromFolderDlg(wxWindow* owner, std::vector<std::wstring> folders,
                      std::vector<std::wstring> files,
                      std::map<std::wstring, int32_t> knownSources);
    ~CAddFromFolderDlg() override;

    // The files listed now, in the list's order.
    const std::vector<std::wstring>& ListedFiles() const { return listed_; }
    // After wxID_OK: the checked files, in the list's order.
    const std::vector<std::wstring>& ChosenFiles() const { return chosen_; }

private:
    void CreateControls();
    void SetUpResizing();
    void PrepareToOpen() override;
    void ListFiles();
    void FillList();

    void OnExtensionsChange(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<std::wstring> folders_;
    std::vector<std::wstring> files_;
    std::map<std::wstring, int32_t> knownSources_;
    std::vector<std::wstring> listed_;
    std::vector<std::wstring> chosen_;
    wxTextCtrl* extensionsField_ = nullptr;
    wxListCtrl* list_ = nullptr;
    wxStaticText* problemsText_ = nullptr;
    DialogResizer resizer_;
};
