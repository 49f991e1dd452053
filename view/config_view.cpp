#include "view/config_view.h"

#include <wx/utils.h>

#include <algorithm>
#include <utility>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "dialogs/rule_dlg.h"
#include "page/config_page.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "view/application_table.h"
#include "view/open_progress.h"

CHtmlConfigView::CHtmlConfigView(wxWindow* parent, wxWindowID id, long style)
    : CHtmLayoutWindowEx(parent, id, wxDefaultPosition, wxDefaultSize, style),
      ruleEditor_([](CRule& rule) { return CRuleDlg(rule).ShowModal(); }) {
    Bind(EVT_PAGE_BUTTON_RELEASED, &CHtmlConfigView::OnPageButtonReleased, this);
    Bind(wxEVT_MOTION, &CHtmlConfigView::OnMouseMove, this);
    BindSelection();
}

CHtmlConfigView::~CHtmlConfigView() {
    Unbind(EVT_PAGE_BUTTON_RELEASED, &CHtmlConfigView::OnPageButtonReleased, this);
    Unbind(wxEVT_MOTION, &CHtmlConfigView::OnMouseMove, this);
}

// ---- the page and its buttons ----

void CHtmlConfigView::RefreshPage() {
    if (!Document()) return;
    // The whole page is new: a refresh still queued for a change has nothing left to do.
    refreshFrom_ = 0;
    scrollTo_ = 0;
    plan_ = PagePlan(*Document());
    ShowPage(false);
}

void CHtmlConfigView::PostRefreshPage(int32_t fromApp) {
    const bool queued = refreshFrom_ > 0;
    refreshFrom_ = queued ? std::min(refreshFrom_, fromApp) : std::max(fromApp, 1);
    if (!queued) CallAfter(&CHtmlConfigView::RefreshChangedBlocks);
}

void CHtmlConfigView::RefreshChangedBlocks() {
    const int32_t from = std::exchange(refreshFrom_, 0);
    const int32_t scrollTo = std::exchange(scrollTo_, 0);
    if (!Document() || from == 0) return;
    plan_.Update(*Document(), from);
    ShowPage(true);
    if (scrollTo > 0) ScrollToApplication(scrollTo);
}

void CHtmlConfigView::ShowPage(bool keepPlace) {
    const wxPoint place = GetViewStart();
    // The introduction and the end are the page text's own pieces; the table in between is
    // drawn from the same rows as the page text's table.
    std::string text;
    AppendPageIntro(text, plan_.ApplicationCount());
    AppendPageEnd(text);
    table_ = plan_.HasTable() ? new ApplicationTableCell(*this, *Document(), plan_) : nullptr;
    if (table_) {
        table_->SetMarkedApplication(marked_);
        table_->SetSelectedApplication(selected_);
    }
    LoadHtmlWithTail(text, table_);
    if (keepPlace) Scroll(place);
}

void CHtmlConfigView::ScrollToApplication(int32_t app) {
    if (!table_ || app < 1 || app > plan_.BlockCount()) return;
    const wxRect block = table_->BlockRect(app);
    int unit = 1;
    GetScrollPixelsPerUnit(nullptr, &unit);
    unit = std::max(unit, 1);
    const int viewTop = GetViewStart().y * unit;
    const int viewHeight = GetClientSize().y;
    if (block.y >= viewTop && block.GetBottom() < viewTop + viewHeight) return;
    if (block.y < viewTop || block.height > viewHeight)
        Scroll(-1, block.y / unit);
    else  // just enough for its last line to come into view
        Scroll(-1, (block.GetBottom() + 1 - viewHeight + unit - 1) / unit);
}

void CHtmlConfigView::OnPageButtonReleased(wxCommandEvent& event) {
    // The button finishes its own click first; the action (which may open a modal window)
    // runs right after, from the queue.
    const std::string name = event.GetString().utf8_string();
    int kind = 0;
    int32_t app = 0;
    if (name == "btnAdd")
        CallAfter(&CHtmlConfigView::OnAddApplication);
    else if (ParseRowButtonName(name, kind, app))
        CallAfter(kind == ROW_BUTTON_EDIT ? &CHtmlConfigView::OnEditApplication
                                          : &CHtmlConfigView::OnDeleteApplication);
    else
        event.Skip();
}

void CHtmlConfigView::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    const std::optional<wxString> full =
        table_ ? table_->ShortenedValueAt(CalcUnscrolledPosition(event.GetPosition()))
               : std::nullopt;
    const wxString tip = full.value_or(wxString());
    if (tip == toolTip_) return;
    toolTip_ = tip;
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

int32_t CHtmlConfigView::RowUnderMouse() const {
    const auto button = PageButtonAt(ScreenToClient(wxGetMousePosition()));
    int kind = 0;
    int32_t app = 0;
    return button && ParseRowButtonName(button->name.utf8_string(), kind, app) ? app : 0;
}

// ---- adding, editing, deleting ----

bool CHtmlConfigView::Refused(const std::wstring& refusal) {
    platform::ShowMessage(refusal, platform::MsgButtons::Ok, platform::MsgIcon::Stop);
    return false;
}

void CHtmlConfigView::OnAddApplication() {
    if (!Document() || !IsOver(GetDlgItemByName("btnAdd"), wxGetMousePosition())) return;
    AddApplication();
}

void CHtmlConfigView::OnEditApplication() {
    const int32_t app = Document() ? RowUnderMouse() : 0;
    if (app > 0) EditApplication(app);
}

void CHtmlConfigView::OnDeleteApplication() {
    const int32_t app = Document() ? RowUnderMouse() : 0;
    if (app > 0) DeleteApplication(app);
}

bool CHtmlConfigView::AddApplication() {
    if (!Document()) return false;
    CRule rule;
    if (ruleEditor_(rule) != wxID_OK) return false;
    if (std::wstring refusal; !open_.AddApplication(rule, &refusal)) return Refused(refusal);
    DocumentChanged();
    const int32_t added = Document()->GetApplicationCount();
    PostRefreshPage(added);
    ShowSelection(added, true, 0);
    return true;
}

bool CHtmlConfigView::EditApplication(int32_t app) {
    if (!Document() || app < 1 || app > Document()->GetApplicationCount()) return false;
    CRule rule;
    if (!LoadRuleForEdit(rule, app) || ruleEditor_(rule) != wxID_OK) return false;
    // The edited application moves to the end, as one step to undo.
    if (std::wstring refusal; !open_.ReplaceApplication(app, rule, &refusal))
        return Refused(refusal);
    DocumentChanged();
    PostRefreshPage(app);
    // It now stands last: selected there and brought into view, which says where it went.
    ShowSelection(Document()->GetApplicationCount(), true, app);
    return true;
}

bool CHtmlConfigView::DeleteApplication(int32_t app) {
    if (!Document() || app < 1 || app > Document()->GetApplicationCount()) return false;
    std::string name;
    const std::string question = Document()->GetAppName(app, name) && !name.empty()
                                     ? "Do you really want to delete " + name + " ?"
                                     : std::string("Confirm delete?");
    // Enter answers No: a key pressed out of habit must not delete an application.
    if (platform::ShowMessage(platform::DocumentToDisplay(question), platform::MsgButtons::YesNo,
                              platform::MsgIcon::Exclamation,
                              platform::MsgDefault::No) != platform::MsgAnswer::Yes)
        return false;
    if (!open_.DeleteApplication(app)) return false;
    DocumentChanged();
    PostRefreshPage(app);
    // The selection stays on its application; on the deleted one it goes to the one that takes
    // its number.
    if (selected_ > app) --selected_;
    KeepSelection();
    return true;
}

bool CHtmlConfigView::LoadRuleForEdit(CRule& rule, int32_t app) {
    if (ReadRuleFromDocument(*Document(), app, rule)) return true;
    platform::ShowMessage(L"Developer Error: unknown rule type.", platform::MsgButtons::Ok,
                          platform::MsgIcon::Stop);
    return false;
}

void CHtmlConfigView::DocumentChanged() {
    if (modifiedObserver_) modifiedObserver_();
    // What was found was found in the document as it was.
    finder_.Forget();
    marked_ = 0;
}

// ---- undo and redo ----

bool CHtmlConfigView::Undo() {
    if (!Document() || !History().CanUndo()) return false;
    ShowReplayed(open_.Undo());
    return true;
}

bool CHtmlConfigView::Redo() {
    if (!Document() || !History().CanRedo()) return false;
    ShowReplayed(open_.Redo());
    return true;
}

void CHtmlConfigView::ShowReplayed(const std::optional<EditHistory::Replayed>& replayed) {
    if (!replayed) return;
    DocumentChanged();
    PostRefreshPage(replayed->firstChanged);
    if (replayed->show > 0)
        ShowSelection(std::min(replayed->show, Document()->GetApplicationCount()), true, 0);
    else
        KeepSelection();
}

// ---- finding ----

ApplicationFinder::Found CHtmlConfigView::Find(const std::wstring& text) {
    if (!Document()) return {};
    // A change still waiting to be shown: the plan searched must be the document's.
    if (refreshFrom_ > 0) RefreshChangedBlocks();
    return ShowFound(finder_.Search(*Document(), plan_, text));
}

ApplicationFinder::Found CHtmlConfigView::FindNext() {
    if (!Document()) return {};
    if (finder_.Current() == 0 && !finder_.Text().empty()) return Find(finder_.Text());
    return ShowFound(finder_.Next());
}

ApplicationFinder::Found CHtmlConfigView::FindPrevious() {
    if (!Document()) return {};
    if (finder_.Current() == 0 && !finder_.Text().empty()) {
        Find(finder_.Text());
        if (finder_.Current() == 0) return {};
    }
    return ShowFound(finder_.Previous());
}

void CHtmlConfigView::ClearFind() {
    finder_.Forget();
    if (marked_ == 0) return;
    marked_ = 0;
    if (table_) table_->SetMarkedApplication(0);
    Refresh();
}

ApplicationFinder::Found CHtmlConfigView::ShowFound(const ApplicationFinder::Found& found) {
    marked_ = found.app;
    if (table_) table_->SetMarkedApplication(marked_);
    if (found.app > 0)
        SelectApplication(found.app);
    else
        Refresh();
    return found;
}

// ---- the document ----

void CHtmlConfigView::SetModified(bool modified) {
    open_.SetModified(modified);
    if (modifiedObserver_) modifiedObserver_();
}

void CHtmlConfigView::NewDocument() {
    open_.New();
    selected_ = 0;
    DocumentChanged();
    RefreshPage();
    // Only once the page no longer draws from the document that is gone: telling may repaint.
    KeepSelection();
}

std::unique_ptr<CConfigManager> CHtmlConfigView::ReadDocument(const std::wstring& path,
                                                              LoadResult* failure) {
    OpenProgress progress(*this, DocumentTitle(path));
    return OpenDocument::Read(
        path, [&](size_t done, size_t total) { progress.Report(done, total); }, failure);
}

bool CHtmlConfigView::LoadDocument(const std::wstring& path, LoadResult* failure) {
    std::unique_ptr<CConfigManager> read = ReadDocument(path, failure);
    if (!read) return false;
    // Told while the page still shows the document it drew from.
    if (read->IsSignedWithDefaultKey())
        platform::ShowMessage(SignedWithDefaultKeyMessage(), platform::MsgButtons::Ok,
                              platform::MsgIcon::Stop);
    open_.Take(std::move(read), path);
    selected_ = 0;
    DocumentChanged();
    RefreshPage();
    KeepSelection();
    return true;
}

void CHtmlConfigView::TakeVersion(std::unique_ptr<CConfigManager> version,
                                  const std::wstring& path) {
    open_.TakeVersion(std::move(version), path);
    DocumentChanged();
    RefreshPage();
}

bool CHtmlConfigView::Saved(const SaveResult& outcome) {
    if (!outcome.ok())
        platform::ShowMessage(SaveFailureMessage(outcome), platform::MsgButtons::Ok,
                              platform::MsgIcon::Stop);
    // Told once: the saves go on, and the same words after each would only be clicked away.
    static bool historyProblemTold = false;
    if (outcome.ok() && !outcome.historyProblem.empty() && !historyProblemTold) {
        historyProblemTold = true;
        platform::ShowMessage(HistoryProblemMessage(outcome), platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
    }
    return outcome.ok();
}

bool CHtmlConfigView::SaveDocument(const std::wstring& path, OpenDocument::ChangedFile changed) {
    if (!Document() || !Saved(open_.Write(path, changed))) return false;
    if (modifiedObserver_) modifiedObserver_();
    return true;
}

bool CHtmlConfigView::WriteDocument(const std::wstring& path) {
    return Document() && Saved(open_.WriteCopy(path));
}
