#include "app/pane_container.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kHeaderPadding = 4;
}

PaneContainer::PaneContainer(wxWindow* parent, const wxString& title)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    header_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME);
    header_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The key status can be longer than the window is wide: it is cut in the middle, where a
    // key's location has the least to say, and never wrapped; the tail is never cut.
    title_ = new wxStaticText(header_, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    tail_ = new wxStaticText(header_, wxID_ANY, wxString());
    auto* headerSizer = new wxBoxSizer(wxHORIZONTAL);
    headerSizer->Add(title_, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT,
                     kHeaderPadding);
    headerSizer->Add(tail_, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT,
                     kHeaderPadding);
    header_->SetSizer(headerSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header_, 0, wxEXPAND);
    SetSizer(sizer);
}

void PaneContainer::SetTitle(const wxString& title, const wxString& tail) {
    title_->SetLabelText(title);
    tail_->SetLabelText(tail);
    // The cut part's own width is whatever is left; it must not ask for its whole text.
    title_->SetMinSize(wxSize(0, -1));
    for (wxWindow* part : {static_cast<wxWindow*>(header_), static_cast<wxWindow*>(title_),
                           static_cast<wxWindow*>(tail_)})
        part->SetToolTip(title + tail);
    header_->Layout();
}

wxString PaneContainer::GetTitle() const { return title_->GetLabelText() + tail_->GetLabelText(); }

void PaneContainer::SetClient(wxWindow* client) {
    wxSizer* sizer = GetSizer();
    if (client_) sizer->Detach(client_);
    client_ = client;
    if (client_) sizer->Insert(1, client_, 1, wxEXPAND);
    Layout();
}

void PaneContainer::SetBottomBar(wxWindow* bar) {
    GetSizer()->Add(bar, 0, wxEXPAND);
    Layout();
}
