/*
 * Runs the find bar's panel: typing searches the view again, Enter and Next step forward, Previous
 * and Shift+Enter step back, and each result goes to the status line as text. Next or Previous
 * with an empty field only open the bar. Close clears the view's mark and the status line and
 * gives the focus back to the page. The bar starts hidden, and showing or hiding it lays out the
 * parent again so the page gives up or takes back the room.
 */
#include "app/find_bar.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "view/config_view.h"

namespace {
constexpr int kPadding = 4;
constexpr int kTextWidth = 260;
}  // namespace

FindBar::FindBar(wxWindow* parent, CHtmlConfigView& view, StatusLine status)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      view_(view),
      status_(std::move(status)) {
    auto* label = new wxStaticText(this, wxID_ANY, "Find:");
    // wxTE_PROCESS_ENTER makes Enter raise wxEVT_TEXT_ENTER, which is bound below to FindNext.
    text_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                           wxSize(FromDIP(kTextWidth), -1), wxTE_PROCESS_ENTER);
    auto* next = new wxButton(this, wxID_ANY, "&Next");
    auto* previous = new wxButton(this, wxID_ANY, "&Previous");
    auto* close =
        new wxButton(this, wxID_ANY, "Close", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    close->SetToolTip("Close the find bar (Esc)");

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kPadding);
    sizer->Add(text_, 0, wxALIGN_CENTER_VERTICAL | wxALL, kPadding);
    sizer->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, kPadding);
    sizer->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, kPadding);
    sizer->AddStretchSpacer();
    sizer->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, kPadding);
    SetSizer(sizer);

    // Each edit searches afresh, so the mark follows the text as it is typed; emptying the field
    // clears the mark.
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Search(); });
    text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FindNext(); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindNext(); });
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindPrevious(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    // The char hook sees keys before the field does, so Esc and Shift+Enter work wherever the
    // focus is inside the bar.
    Bind(wxEVT_CHAR_HOOK, &FindBar::OnKey, this);
    Hide();
}

void FindBar::Open() {
    if (!IsShown()) {
        Show();
        GetParent()->Layout();
    }
    text_->SetFocus();
    text_->SelectAll();
    if (!text_->IsEmpty()) Search();
}

void FindBar::Close() {
    if (!IsShown()) return;
    view_.ClearFind();
    status_(wxString());
    Hide();
    GetParent()->Layout();
    view_.SetFocus();
}

void FindBar::FindNext() {
    // With nothing to look for, only the bar is shown and the focus is put in its field.
    if (text_->IsEmpty()) return Open();
    Report(view_.FindNext(), false);
}

void FindBar::FindPrevious() {
    if (text_->IsEmpty()) return Open();
    Report(view_.FindPrevious(), true);
}

void FindBar::Search() {
    const std::wstring text = text_->GetValue().ToStdWstring();
    if (text.empty()) {
        view_.ClearFind();
        status_(wxString());
        return;
    }
    Report(view_.Find(text), false);
}

void FindBar::Report(const ApplicationFinder::Found& found, bool backwards) {
    status_(StatusText(found, backwards));
}

wxString FindBar::StatusText(const ApplicationFinder::Found& found, bool backwards) {
    // An app of 0 means nothing matched; otherwise ordinal 3, matches 17 and wrapped while going
    // backwards give "3 of 17 (continued from the bottom)".
    if (found.app == 0) return "No match";
    wxString text = wxString::Format("%zu of %zu", found.ordinal, found.matches);
    if (found.wrapped)
        text += backwards ? " (continued from the bottom)" : " (continued from the top)";
    return text;
}

void FindBar::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Only Esc with no modifier closes the bar; plain Enter and any other key are skipped on, so
    // the field and the frame's accelerators still get them.
    if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
        Close();
    else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_SHIFT)
        FindPrevious();
    else
        event.Skip();
}
