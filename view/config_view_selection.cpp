// The selection of the configuration view: which application the keyboard's Edit, Delete and
// Copy act on. A click on a block or the keys that move through a list choose it; the table draws
// it.
#include <wx/event.h>

#include <algorithm>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "page/page_rows.h"
#include "platform/codepage.h"
#include "view/application_table.h"
#include "view/config_view.h"

void CHtmlConfigView::BindSelection() {
    Bind(wxEVT_LEFT_DOWN, &CHtmlConfigView::OnSelectingMouseDown, this);
    // The context menu acts on the block it was opened over.
    Bind(wxEVT_RIGHT_DOWN, &CHtmlConfigView::OnSelectingMouseDown, this);
    Bind(wxEVT_KEY_DOWN, &CHtmlConfigView::OnSelectingKey, this);
    // Enter reaches a window only as a hook on Windows: its dialog navigation takes the key
    // before the window's own key events, to press a default button.
    Bind(wxEVT_CHAR_HOOK, &CHtmlConfigView::OnSelectingEnter, this);
}

void CHtmlConfigView::SelectApplication(int32_t app) {
    if (!Document() || app < 0 || app > Document()->GetApplicationCount()) app = 0;
    ShowSelection(app, true, 0);
}

void CHtmlConfigView::ShowSelection(int32_t app, bool scroll, int32_t movedFrom) {
    selected_ = app;
    if (table_) table_->SetSelectedApplication(app);
    if (scroll && app > 0) {
        // A page still to be planned again is scrolled once it is.
        if (refreshFrom_ > 0)
            scrollTo_ = app;
        else
            ScrollToApplication(app);
    }
    Refresh();
    if (selectionObserver_) selectionObserver_(selected_, movedFrom);
}

void CHtmlConfigView::KeepSelection(int32_t movedFrom) {
    const int32_t count = Document() ? Document()->GetApplicationCount() : 0;
    ShowSelection(std::min(selected_, count), false, movedFrom);
}

void CHtmlConfigView::OnSelectingMouseDown(wxMouseEvent& event) {
    event.Skip();  // the page buttons and the focus as usual
    SetFocus();
    if (!table_ || PageButtonAt(event.GetPosition())) return;
    const wxPoint onPage = CalcUnscrolledPosition(event.GetPosition());
    const int32_t app = table_->ApplicationAtLine(onPage.y);
    if (app > 0 && table_->BlockRect(app).Contains(onPage)) SelectApplication(app);
}

void CHtmlConfigView::OnSelectingKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.GetModifiers() != wxMOD_NONE || !Document()) {
        event.Skip();
        return;
    }
    // The page must be the document's before its blocks are counted and measured.
    if (refreshFrom_ > 0) RefreshChangedBlocks();
    const int32_t target = KeyTarget(key);
    if (target > 0)
        SelectApplication(target);
    else
        event.Skip();  // without applications the keys scroll the page
}

void CHtmlConfigView::OnSelectingEnter(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE &&
        Document() && selected_ > 0)
        EditApplication(selected_);
    else
        event.Skip();
}

int32_t CHtmlConfigView::KeyTarget(int key) const {
    const int32_t count = table_ ? plan_.BlockCount() : 0;
    if (count == 0) return 0;
    const int viewTop = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    const int viewHeight = GetClientSize().y;
    // Without a selection the keys start from the first block in view.
    const int32_t inView = table_->ApplicationAtLine(viewTop);
    const int32_t from = selected_ > 0 ? selected_ : inView > 0 ? inView : 1;
    const bool none = selected_ == 0;
    switch (key) {
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            return 1;
        case WXK_END:
        case WXK_NUMPAD_END:
            return count;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            return none ? from : std::min(from + 1, count);
        case WXK_UP:
        case WXK_NUMPAD_UP:
            return none ? from : std::max(from - 1, 1);
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: {
            const int32_t below = table_->ApplicationAtLine(table_->BlockRect(from).y + viewHeight);
            return below == 0 ? count : std::clamp(below, std::min(from + 1, count), count);
        }
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP: {
            const int32_t above = table_->ApplicationAtLine(table_->BlockRect(from).y - viewHeight);
            return above == 0 ? 1 : std::clamp(above, 1, std::max(from - 1, 1));
        }
        default:
            return 0;
    }
}

std::wstring CHtmlConfigView::SelectedText(CopiedText what) const {
    CConfigManager* document = Document();
    if (!document || selected_ < 1 || selected_ > document->GetApplicationCount()) return {};
    const auto shown = [&](PageRowKind kind) {
        return platform::DocumentToDisplay(RowValue(*document, selected_, PageRow{kind}));
    };
    CRule rule;
    const bool readable = ReadRuleFromDocument(*document, selected_, rule);
    switch (what) {
        case CopiedText::Name:
            return shown(PageRowKind::Name);
        case CopiedText::CommandLines: {
            std::wstring lines;
            for (int32_t index = 0; readable && index < rule.GetCommandLineCount(); ++index)
                lines += (index > 0 ? L"\n" : L"") + rule.GetCommandLine(index);
            return lines;
        }
        case CopiedText::RuleValue:
            break;
    }
    if (readable && rule.GetRuleType() == RULE_TYPE_PATH) return rule.GetPath();
    if (readable && rule.GetRuleType() == RULE_TYPE_HASH && rule.IsHashValid()) {
        const std::string hash = rule.GetHashText();  // "0x" and hexadecimal digits
        return std::wstring(hash.begin(), hash.end());
    }
    return shown(PageRowKind::RuleValue);
}
