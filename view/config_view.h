#pragma once
// The configuration view: the main window's page. It owns the open document (OpenDocument: the
// document, its name, its history and flag), shows it as the configuration page, and turns the
// release of the mouse over the page's buttons into adding, editing and deleting applications.
//
// The page's introduction is laid out whole by the engine; its table of applications reads and
// draws only the rows in view (application_table.h), so the view answers at once whatever the
// size of the document. After a change only the blocks from the changed application on are
// planned again, from a queued event (a page button's own handler must never replace the page it
// stands on), and the view stays where it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/edit_history.h"
#include "config/hash_rule_batch.h"
#include "config/open_document.h"
#include "page/application_search.h"
#include "page/page_plan.h"
#include "ui/engine_host.h"

class ApplicationTableCell;
class CConfigManager;
class CRule;

class CHtmlConfigView : public CHtmLayoutWindowEx {
public:
    explicit CHtmlConfigView(wxWindow* parent, wxWindowID id = wxID_ANY,
                             long style = wxHW_DEFAULT_STYLE);
    ~CHtmlConfigView() override;

    // The open document; null until the first New or successful Open.
    CConfigManager* Document() const { return open_.Document(); }

    // Shows the page of the whole document afresh, from its top.
    void RefreshPage();
    // Queues showing the page again after a change of the applications from fromApp on (the
    // view's refresh message); the view keeps its place.
    void PostRefreshPage(int32_t fromApp = 1);
    // Scrolls as little as shows application app's block whole (its top, when the block is
    // higher than the view).
    void ScrollToApplication(int32_t app);
    // The page's table of applications; null without a document or when the page has no table.
    const ApplicationTableCell* Table() const { return table_; }

    // The page buttons' actions; each first checks that the mouse is over its button.
    void OnAddApplication();
    void OnEditApplication();
    void OnDeleteApplication();
    bool LoadRuleForEdit(CRule& rule, int32_t app);
    // What the buttons do once their application is known (also for the keyboard and tests):
    // the rule editor, then the change as one step of the undo history; Delete asks first.
    // True when the document changed.
    bool AddApplication();
    bool EditApplication(int32_t app);
    bool DeleteApplication(int32_t app);
    // The selected application, 0 for none: a click on its block (outside its buttons), the
    // arrow, Home, End and Page keys while the page has the focus, Find, Go To and Add select.
    // It is drawn apart from the find mark and kept through changes of the document (the one
    // that takes its number after a Delete; an edited one where Edit moved it).
    int32_t SelectedApplication() const { return selected_; }
    // Selects app (0: none) and scrolls it into view.
    void SelectApplication(int32_t app);
    // Told whenever the selection or the number of applications changes; movedFrom is the
    // number the selected application had before an Edit moved it to the end, else 0.
    using SelectionObserver = std::function<void(int32_t app, int32_t movedFrom)>;
    void SetSelectionObserver(SelectionObserver observer) {
        selectionObserver_ = std::move(observer);
    }
    // The keyboard's Edit and Delete: the buttons' roads for the selected application.
    bool EditSelectedApplication() { return EditApplication(selected_); }
    bool DeleteSelectedApplication() { return DeleteApplication(selected_); }
    // What Copy takes of the selected application, as the user sees it: the rule's value (the
    // decoded path, or the hash text), its name, or its command lines one a line. Empty when
    // nothing is selected.
    enum class CopiedText { RuleValue, Name, CommandLines };
    std::wstring SelectedText(CopiedText what) const;

    // Adds a hash rule for each hashed file whose hash is new (AddHashRules, one step for the
    // whole batch), then shows the page once, the first new application scrolled into view.
    HashRuleBatch AddHashRules(const std::vector<FileHashResult>& hashed);

    // The document's flag, for the File commands. Clearing it marks the document as saved: undo
    // and redo find that state again.
    bool IsModified() const { return open_.IsModified(); }
    void SetModified(bool modified);
    // Told whenever the modified flag may have changed (the caption shows it).
    void SetModifiedObserver(std::function<void()> observer) {
        modifiedObserver_ = std::move(observer);
    }

    // Undo and redo of Add, Edit and Delete, back to the last New or Open. Each shows the page
    // again from the first application the step changed, where the view was, and brings the
    // application it changed into view.
    const EditHistory& History() const { return open_.History(); }
    bool Undo();
    bool Redo();

    // Finding applications (page/application_search.h). Find searches for text from the match
    // marked last on (from the first application when there is none); FindNext and FindPrevious
    // move through the matches with wrap-around. The
    // match found is marked on the page and scrolled into view; a change of the document or
    // ClearFind takes the mark away.
    ApplicationFinder::Found Find(const std::wstring& text);
    ApplicationFinder::Found FindNext();
    ApplicationFinder::Found FindPrevious();
    void ClearFind();
    // The application marked as found; 0 for none.
    int32_t MarkedApplication() const { return marked_; }
    // The document's file (empty for a new document) and the title it is shown by.
    const std::wstring& FilePath() const { return open_.Path(); }
    std::wstring FileTitle() const { return open_.Title(); }
    // A new document with the header of a new file and no name, shown at once.
    void NewDocument();
    // Opens and verifies the file, with the busy cursor and, for a large file, its progress in
    // the status bar while the window repaints. On success it becomes the document, named path,
    // marked modified when it is to be signed again with the administrator's key. On failure
    // nothing changes: the previous document, its name, flag and page stay. A file signed with
    // the default key while the administrator's is in use is told once, on success. failure,
    // when given, says why the file did not open.
    bool LoadDocument(const std::wstring& path, LoadResult* failure = nullptr);
    // Opens and verifies the file as LoadDocument does, busy cursor and progress included, and
    // hands it over: null when it does not verify (failure, when given, says why). The view's
    // own document does not change.
    std::unique_ptr<CConfigManager> ReadDocument(const std::wstring& path,
                                                 LoadResult* failure = nullptr);
    // A version of path read from the history becomes the document, modified, and is shown
    // (OpenDocument::TakeVersion): the next save writes it.
    void TakeVersion(std::unique_ptr<CConfigManager> version, const std::wstring& path);
    // Save and Save As: writes and signs the document to path, which then names it, saved and
    // not modified. A failure is told in one message box, which names the file and the reason;
    // name and flag then stay. Over its own file changed on disk meanwhile it writes only when
    // changed says Overwrite (OpenDocument::Write).
    bool SaveDocument(const std::wstring& path,
                      OpenDocument::ChangedFile changed = OpenDocument::ChangedFile::Refuse);
    // Whether the document's file no longer holds what the document read or wrote there
    // (OpenDocument::ChangedOnDisk).
    bool FileChangedOnDisk() const { return open_.ChangedOnDisk(); }
    // Writes and signs a copy of the document to path; name and flag do not change. A failure
    // is told as SaveDocument tells it.
    bool WriteDocument(const std::wstring& path);

    // Runs the rule editor on a record and returns wxID_OK or wxID_CANCEL. Replaceable so
    // that other hosts and tests can supply their own.
    using RuleEditor = std::function<int(CRule& rule)>;
    void SetRuleEditor(RuleEditor editor) { ruleEditor_ = std::move(editor); }

private:
    // False after showing why the document refused a record.
    bool Refused(const std::wstring& refusal);
    // After every change of the document: the caption, the find marks.
    void DocumentChanged();
    void ShowReplayed(const std::optional<EditHistory::Replayed>& replayed);
    ApplicationFinder::Found ShowFound(const ApplicationFinder::Found& found);
    // Shows a failed save, and says whether it was saved.
    static bool Saved(const SaveResult& outcome);
    void RefreshChangedBlocks();
    void ShowPage(bool keepPlace);
    void OnPageButtonReleased(wxCommandEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    // The application of the row button under the mouse, or 0.
    int32_t RowUnderMouse() const;
    // Selecting (config_view_selection.cpp).
    void BindSelection();
    void OnSelectingMouseDown(wxMouseEvent& event);
    void OnSelectingKey(wxKeyEvent& event);
    void OnSelectingEnter(wxKeyEvent& event);
    // Where a key moves the selection from; 0 for a key that does not move it.
    int32_t KeyTarget(int key) const;
    // After a change of the document: the selection within the applications left, told.
    void KeepSelection(int32_t movedFrom = 0);
    void ShowSelection(int32_t app, bool scroll, int32_t movedFrom);

    OpenDocument open_;
    PagePlan plan_;
    ApplicationTableCell* table_ = nullptr;  // owned by the page
    int32_t refreshFrom_ = 0;                // the first changed application; 0: none queued
    int32_t scrollTo_ = 0;                   // shown whole after the queued refresh
    wxString toolTip_;
    RuleEditor ruleEditor_;
    std::function<void()> modifiedObserver_;
    ApplicationFinder finder_;
    int32_t marked_ = 0;
    int32_t selected_ = 0;
    SelectionObserver selectionObserver_;
};
