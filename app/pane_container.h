#pragma once
// A pane with a title header above one client window (the page view).
#include <wx/panel.h>

class wxStaticText;

class PaneContainer : public wxPanel {
public:
    explicit PaneContainer(wxWindow* parent, const wxString& title = wxString());

    // The header shows title, cut in the middle when the pane is too narrow, then tail whole
    // (the key's fingerprint); its tool tip holds both whole.
    void SetTitle(const wxString& title, const wxString& tail = wxString());
    wxString GetTitle() const;
    // The label of each part, as laid out.
    const wxStaticText& TitleLabel() const { return *title_; }
    const wxStaticText& TailLabel() const { return *tail_; }

    // client must be a child of this pane; it fills the space under the header.
    void SetClient(wxWindow* client);
    wxWindow* GetClient() const { return client_; }
    wxWindow* GetHeader() const { return header_; }
    // bar, a child of this pane, stands under the client when shown (the find bar).
    void SetBottomBar(wxWindow* bar);

private:
    wxPanel* header_;
    wxStaticText* title_;
    wxStaticText* tail_;
    wxWindow* client_ = nullptr;
};
