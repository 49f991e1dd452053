#pragma once
// The Rule Editor: one privileged application's rule type, value (file hash, or path with its
// options) and allowed command lines, written into a rule record on OK. ShowModal sets the
// controls up from the record and runs the editor; wxID_OK: the record holds the confirmed rule;
// wxID_CANCEL: drop the record (Browse may have put a hash into it).
#include <cstdint>
#include <map>
#include <string>

#include "config/rule.h"
#include "ui/dialog_resize.h"
#include "ui/standard_dialog.h"
#ifndef _WIN32
#include "rules/windows_volume_path.h"
#endif

class CRule;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CRuleDlg : public StandardDialog {
public:
    // Besides OK, Cancel and Help (StandardDialog).
    enum ControlId {
        IDC_ADD_COMMAND_LINE = 2003,
        IDC_DELETE_COMMAND_LINE = 2004,
        IDC_EDIT_COMMAND_LINE = 2005,
        IDC_HASH_RULE = 2006,
        IDC_PATH_RULE = 2007,
        IDC_VALUE = 2008,
        IDC_BROWSE = 2009,
        IDC_OWNERSHIP_CHECK = 2010,
        IDC_RECURSIVE = 2011,
        IDC_RULE_TYPE_GROUP = 2012,
        IDC_VALUE_LABEL = 2013,
        IDC_COMMAND_LINES_GROUP = 2014,
        IDC_COMMAND_LINES = 2015,
        IDC_DETAILS_GROUP = 2016,
        IDC_VALUE_NOTE = 2018,
    };
    static constexpr size_t kMaxValueUnits = 256;
    // Files above this size are hashed with a progress window that can cancel the hash.
    static constexpr uint64_t kLargeFileBytes = 64ull * 1024 * 1024;

    // rule: the record to edit, owned by the caller (a fresh one for a new application).
    // owner: the window the editor is modal to; none: the active window.
    explicit CRuleDlg(CRule& rule, wxWindow* owner = nullptr);
    ~CRuleDlg() override;

    // Test seams for the hash of a large file: the size above which the progress window shows,
    // and an observer told of each step that can stop the hash as the window's Cancel does.
    void SetLargeFileThreshold(uint64_t bytes) { largeFileBytes_ = bytes; }
    void SetHashProgressObserver(HashProgress observer) { progressObserver_ = std::move(observer); }
#ifndef _WIN32
    // Test seam: where Browse for a path rule reads the mounted volumes.
    void SetWindowsVolumeRoots(WindowsVolumeRoots roots) { volumeRoots_ = std::move(roots); }
#endif

private:
    void CreateControls();
    void SetUpResizing();
    void PrepareToOpen() override;
    void EnableControls(std::initializer_list<int> ids, bool enable);

    // Data exchange between the controls and the members.
    void LoadControls();
    void SaveRuleType();
    bool SaveValueText();
    void SaveOptions();
    void SaveControls();
    void PutValueText(const std::wstring& text);
    bool KeepValueEdit();
    void ShowValueNote(const wxString& note);

    void UpdateRuleControls();
    void HashChosenFile(const std::wstring& path);
    bool TakeChosenPath(const std::wstring& path);
    bool HashWithProgressWindow(const std::wstring& path);
    bool AcceptPathRule();
    bool AcceptHashRule();
    void StoreRule();
    // Whether the configuration file can hold the stored record's texts; if not, says which
    // character it cannot and points at the text that holds it.
    bool AcceptRuleTexts();

    void OnRuleType(wxCommandEvent& event);
    void ShowHashValue();
    void OnValueChange(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnAddCommandLine(wxCommandEvent& event);
    void OnEditCommandLine(wxCommandEvent& event);
    void OnDeleteCommandLine(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CRule& m_rule;
    int m_ruleTypeIndex = -1;  // -1 none chosen, 0 hash rule, 1 path rule
    bool m_ownershipCheck = false;
    bool m_recursive = false;
    std::wstring m_valueText;

    wxRadioButton* hashRule_ = nullptr;
    wxRadioButton* pathRule_ = nullptr;
    wxRadioButton* noRuleType_ = nullptr;  // hidden: a GTK radio group always has one on
    wxTextCtrl* value_ = nullptr;
    wxString keptValue_;       // the box's text before the edit under way
    std::wstring valueBytes_;  // the text last put in the box, as the record holds it
    // The record's command lines by the text the list shows for them (ui/shown_text.h).
    std::map<wxString, std::wstring> recordCommandLines_;
    wxStaticText* valueNote_ = nullptr;
    wxCheckBox* ownershipCheck_ = nullptr;
    wxCheckBox* recursive_ = nullptr;
    wxListBox* commandLines_ = nullptr;
    DialogResizer resizer_;
    uint64_t largeFileBytes_ = kLargeFileBytes;
    HashProgress progressObserver_;
#ifndef _WIN32
    WindowsVolumeRoots volumeRoots_;
#endif
};
