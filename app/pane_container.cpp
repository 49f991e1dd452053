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
    // The key status can be longer than the window is wide: it is cut, not wrapped.
    title_ = new wxStaticText(header_, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    auto* headerSizer = new wxBoxSizer(wxHORIZONTAL);
    headerSizer->Add(title_, 1, wxALIGN_CENTER_VERTICAL | wxALL, kHeaderPadding);
    header_->SetSizer(headerSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header_, 0, wxEXPAND);
    SetSizer(sizer);
}

void PaneContainer::SetTitle(const wxString& title) { title_->SetLabelText(title); }

wxString PaneContainer::GetTitle() const { return title_->GetLabelText(); }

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
