#pragma once
// A pane with a title header above one client window (the page view).
#include <wx/panel.h>

class wxStaticText;

class PaneContainer : public wxPanel {
public:
    explicit PaneContainer(wxWindow* parent, const wxString& title = wxString());

    void SetTitle(const wxString& title);
    wxString GetTitle() const;

    // client must be a child of this pane; it fills the space under the header.
    void SetClient(wxWindow* client);
    wxWindow* GetClient() const { return client_; }
    wxWindow* GetHeader() const { return header_; }
    // bar, a child of this pane, stands under the client when shown (the find bar).
    void SetBottomBar(wxWindow* bar);

private:
    wxPanel* header_;
    wxStaticText* title_;
    wxWindow* client_ = nullptr;
};
