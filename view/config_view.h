#pragma once
// The configuration view: the main window's page. It owns the open document, shows it as the
// configuration page, and turns the release of the mouse over the page's buttons into adding,
// editing and deleting applications. After every change it rebuilds the whole page, from a
// queued event: a page button's own handler must never destroy the page it stands on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view/engine_host.h"

class CConfigManager;
class CRule;

class CHtmlConfigView : public CHtmLayoutWindowEx {
public:
    explicit CHtmlConfigView(wxWindow* parent, wxWindowID id = wxID_ANY,
                             long style = wxHW_DEFAULT_STYLE);
    ~CHtmlConfigView() override;

    // The open document; null until the first New or successful Open.
    CConfigManager* Document() const { return document_.get(); }

    // Rebuilds the page from the document and attaches its buttons.
    void RefreshPage();
    // Queues RefreshPage (the view's refresh message).
    void PostRefreshPage();
    void HookPageButtons();
    void UnhookPageButtons();

    // The page buttons' actions; each first checks that the mouse is over its button.
    void OnAddApplication();
    void OnEditApplication();
    void OnDeleteApplication();
    bool LoadRuleForEdit(CRule& rule, int32_t app);

    // The document and its name, for the File commands.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    const std::wstring& FilePath() const { return filePath_; }
    const std::wstring& FileTitle() const { return fileTitle_; }
    void SetDocumentName(const std::wstring& path, const std::wstring& title);
    // A new document with the header of a new file, shown at once.
    void NewDocument();
    // Opens and verifies the file. On success it becomes the document, named path and title,
    // marked modified when it is to be signed again with the administrator's key. On failure
    // nothing changes: the previous document, its name, flag and page stay.
    bool LoadDocument(const std::wstring& path, const std::wstring& title);
    // Writes and signs the document to path; name and flag do not change.
    bool WriteDocument(const std::wstring& path);

    // Runs the rule editor on a record and returns wxID_OK or wxID_CANCEL. Replaceable so
    // that other hosts and tests can supply their own.
    using RuleEditor = std::function<int(CRule& rule)>;
    void SetRuleEditor(RuleEditor editor) { ruleEditor_ = std::move(editor); }

    // The page buttons the view is attached to: the Add button (or null), then the row
    // buttons in the order Delete 1, Edit 1, Delete 2, Edit 2, ...
    wxWindow* AttachedAddButton() const;
    std::vector<wxWindow*> AttachedRowButtons() const;

    // Whether screen point lies over control: its client area and one pixel more to the right
    // and below, the way the page's buttons are hit.
    static bool IsOver(const wxWindow* control, const wxPoint& screenPoint);

private:
    struct PageButton;
    enum ButtonKind { ADD_BUTTON = 1, DELETE_BUTTON = 2, EDIT_BUTTON = 3 };

    void Attach(PageButton& button, const wxString& name);
    PageButton* FindButton(const wxObject* control) const;
    void OnPageButtonUp(wxMouseEvent& event);
    void OnPageButtonDestroyed(wxWindowDestroyEvent& event);
    // The application of the first row button under the mouse, or 0.
    int32_t RowUnderMouse() const;

    std::unique_ptr<CConfigManager> document_;
    std::wstring filePath_;
    std::wstring fileTitle_;
    bool modified_ = false;
    std::unique_ptr<PageButton> addButton_;
    std::vector<std::unique_ptr<PageButton>> rowButtons_;
    RuleEditor ruleEditor_;
};
