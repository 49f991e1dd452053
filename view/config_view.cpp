#include "view/config_view.h"

#include <wx/utils.h>

#include "config/config_manager.h"
#include "config/rule.h"
#include "keys/key_state.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "rules/rule_dlg.h"
#include "view/config_page.h"

struct CHtmlConfigView::PageButton {
    ButtonKind kind;
    int32_t app = 0;             // the application of a row button, from 1
    wxWindow* control = nullptr;  // null while not attached
};

CHtmlConfigView::CHtmlConfigView(wxWindow* parent, wxWindowID id, long style)
    : CHtmLayoutWindowEx(parent, id, wxDefaultPosition, wxDefaultSize, style),
      addButton_(std::make_unique<PageButton>(PageButton{ADD_BUTTON})),
      ruleEditor_([](CRule& rule) { return CRuleDlg(rule).ShowModal(); }) {}

CHtmlConfigView::~CHtmlConfigView() {
    UnhookPageButtons();
    if (addButton_->control) addButton_->control->Unbind(wxEVT_LEFT_UP, &CHtmlConfigView::OnPageButtonUp, this);
}

// ---- the page and its buttons ----

void CHtmlConfigView::RefreshPage() {
    if (!document_) return;
    UnhookPageButtons();
    LoadHtml(BuildConfigPage(*document_));
    Attach(*addButton_, "btnAdd");
    HookPageButtons();
}

void CHtmlConfigView::PostRefreshPage() { CallAfter(&CHtmlConfigView::RefreshPage); }

void CHtmlConfigView::HookPageButtons() {
    // A count above the number of pairs cannot be real; the page shows no more rows either.
    const int32_t count = document_->GetApplicationCount();
    const int32_t rows = static_cast<int32_t>(
        std::min<int64_t>(count, static_cast<int64_t>(document_->Pairs().size())));
    for (int32_t app = 1; app <= rows; ++app) {
        for (const ButtonKind kind : {DELETE_BUTTON, EDIT_BUTTON}) {
            auto button = std::make_unique<PageButton>(PageButton{kind, app});
            Attach(*button, wxString::Format("%s%d", kind == DELETE_BUTTON ? "btnDelete" : "btnEdit", app));
            rowButtons_.push_back(std::move(button));
        }
    }
}

void CHtmlConfigView::UnhookPageButtons() {
    // The controls themselves go with the page they stand on when the next page is loaded.
    for (const auto& button : rowButtons_) {
        if (!button->control) continue;
        button->control->Unbind(wxEVT_LEFT_UP, &CHtmlConfigView::OnPageButtonUp, this);
        button->control->Unbind(wxEVT_DESTROY, &CHtmlConfigView::OnPageButtonDestroyed, this);
    }
    rowButtons_.clear();
}

void CHtmlConfigView::Attach(PageButton& button, const wxString& name) {
    button.control = GetDlgItemByName(name);
    if (!button.control) return;
    button.control->Bind(wxEVT_LEFT_UP, &CHtmlConfigView::OnPageButtonUp, this);
    button.control->Bind(wxEVT_DESTROY, &CHtmlConfigView::OnPageButtonDestroyed, this);
}

CHtmlConfigView::PageButton* CHtmlConfigView::FindButton(const wxObject* control) const {
    if (addButton_->control == control) return addButton_.get();
    for (const auto& button : rowButtons_)
        if (button->control == control) return button.get();
    return nullptr;
}

void CHtmlConfigView::OnPageButtonDestroyed(wxWindowDestroyEvent& event) {
    if (PageButton* button = FindButton(event.GetEventObject())) button->control = nullptr;
    event.Skip();
}

void CHtmlConfigView::OnPageButtonUp(wxMouseEvent& event) {
    // The button finishes its own click first; the action (which may open a modal window)
    // runs right after, from the queue.
    event.Skip();
    const PageButton* button = FindButton(event.GetEventObject());
    if (!button) return;
    switch (button->kind) {
        case ADD_BUTTON: CallAfter(&CHtmlConfigView::OnAddApplication); break;
        case DELETE_BUTTON: CallAfter(&CHtmlConfigView::OnDeleteApplication); break;
        case EDIT_BUTTON: CallAfter(&CHtmlConfigView::OnEditApplication); break;
    }
}

bool CHtmlConfigView::IsOver(const wxWindow* control, const wxPoint& screenPoint) {
    if (!control) return false;
    const wxPoint origin = control->ClientToScreen(wxPoint(0, 0));
    const wxSize size = control->GetClientSize();
    return screenPoint.x >= origin.x && screenPoint.x <= origin.x + size.x &&
           screenPoint.y >= origin.y && screenPoint.y <= origin.y + size.y;
}

int32_t CHtmlConfigView::RowUnderMouse() const {
    const wxPoint mouse = wxGetMousePosition();
    for (const auto& button : rowButtons_)
        if (IsOver(button->control, mouse)) return button->app;
    return 0;
}

wxWindow* CHtmlConfigView::AttachedAddButton() const { return addButton_->control; }

std::vector<wxWindow*> CHtmlConfigView::AttachedRowButtons() const {
    std::vector<wxWindow*> controls;
    for (const auto& button : rowButtons_) controls.push_back(button->control);
    return controls;
}

// ---- adding, editing, deleting ----

void CHtmlConfigView::OnAddApplication() {
    if (!document_ || !IsOver(addButton_->control, wxGetMousePosition())) return;
    CRule rule;
    if (ruleEditor_(rule) != wxID_OK) return;
    if (!document_->AddApplication(rule)) return;
    modified_ = true;
    PostRefreshPage();
}

void CHtmlConfigView::OnEditApplication() {
    const int32_t app = document_ ? RowUnderMouse() : 0;
    if (app == 0) return;
    CRule rule;
    if (!LoadRuleForEdit(rule, app) || ruleEditor_(rule) != wxID_OK) return;
    // The edited application moves to the end. It is appended before the old one goes, so a
    // record the document refuses loses nothing.
    if (!document_->AddApplication(rule)) return;
    document_->DeleteApplication(app);
    modified_ = true;
    PostRefreshPage();
}

void CHtmlConfigView::OnDeleteApplication() {
    const int32_t app = document_ ? RowUnderMouse() : 0;
    if (app == 0) return;
    std::string name;
    const std::string question = document_->GetAppName(app, name) && !name.empty()
                                     ? "Do you really want to delete " + name + " ?"
                                     : std::string("Confirm delete?");
    if (platform::ShowMessage(platform::AnsiToWide(question), platform::MsgButtons::YesNo,
                              platform::MsgIcon::Exclamation) != platform::MsgAnswer::Yes)
        return;
    document_->DeleteApplication(app);
    modified_ = true;
    PostRefreshPage();
}

bool CHtmlConfigView::LoadRuleForEdit(CRule& rule, int32_t app) {
    std::string type;
    document_->GetAppRuleType(type, app);
    int32_t ruleType = RULE_TYPE_NONE;
    if (KeysEqual(type, "hash")) ruleType = RULE_TYPE_HASH;
    if (KeysEqual(type, "path")) ruleType = RULE_TYPE_PATH;
    if (ruleType == RULE_TYPE_NONE) {
        platform::ShowMessage(L"Developer Error: unknown rule type.", platform::MsgButtons::Ok,
                              platform::MsgIcon::Stop);
        return false;
    }
    rule.SetRuleType(ruleType);

    std::string value;
    document_->GetAppRuleValue(app, value);
    if (ruleType == RULE_TYPE_PATH) {
        rule.SetEncodedPath(platform::AnsiToWide(value));
        rule.DecodePath();
    } else {
        rule.SetHashText(value);
    }
    std::string source;
    if (document_->GetAppRuleSource(app, source)) rule.SetSource(platform::AnsiToWide(source));
    const int32_t lines = document_->GetAppCommandLineCount(app);
    for (int32_t k = 1; k <= lines; ++k) {
        std::string line;
        document_->GetAppCommandLine(app, k, line);
        rule.AddCommandLine(platform::AnsiToWide(line));
    }
    return true;
}

// ---- the document ----

void CHtmlConfigView::SetDocumentName(const std::wstring& path, const std::wstring& title) {
    filePath_ = path;
    fileTitle_ = title;
    modified_ = false;
}

void CHtmlConfigView::NewDocument() {
    document_ = std::make_unique<CConfigManager>();
    document_->InitNewDocument();
    RefreshPage();
}

bool CHtmlConfigView::LoadDocument(const std::wstring& path, const std::wstring& title) {
    auto loaded = std::make_unique<CConfigManager>();
    const KeyState& keys = GetKeyState();
    loaded->SetAdministratorPublicKey(
        {keys.publicKey.begin(), keys.publicKey.begin() + keys.publicKeyLength});
    loaded->SetFileName(platform::WideToAnsi(path));
    if (!loaded->LoadFromFile()) return false;

    document_ = std::move(loaded);
    SetDocumentName(path, title);
    // A file signed with the default key is signed with the administrator's at the next save.
    modified_ = document_->IsSignedWithDefaultKey();
    RefreshPage();
    return true;
}

bool CHtmlConfigView::WriteDocument(const std::wstring& path) {
    return document_ && document_->SaveToFile(platform::WideToAnsi(path));
}
