/*
 * Builds the modal About box: an HTML layout window showing the shell's ABOUT page above an OK
 * button, with activated links handed to the browser.
 */
#include "app/about_dlg.h"

#include <wx/button.h>

#include "app/help.h"
#include "app/shell_pages.h"
#include "view/engine_host.h"

CAboutDlg::CAboutDlg(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, "About Velmora Professional", wxDefaultPosition, wxDefaultSize,
               wxCAPTION) {
    // The layout is given in dialog units, so it follows the dialog's font.
    SetClientSize(ConvertDialogToPixels(wxSize(274, 147)));
    auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(217, 126)),
                            ConvertDialogToPixels(wxSize(50, 14)));
    ok->SetDefault();

    wxRect pageArea = GetClientRect();
    // The page stops above the button strip at the bottom, so it does not cover the OK button
    // placed at dialog-unit y 126.
    pageArea.height -= kButtonStripHeight;
    page_ = new CHtmLayoutWindowEx(this, wxID_ANY, pageArea.GetPosition(), pageArea.GetSize(),
                                   wxHW_SCROLLBAR_NEVER);
    page_->SetBorders(0);
    page_->LoadHtml(ShellPageHtml("ABOUT"));

    Bind(EVT_ENGINE_HYPERLINK, &CAboutDlg::OnHyperlink, this);
    SetEscapeId(wxID_CANCEL);  // Esc ends the box like OK, but answers Cancel
    ok->SetFocus();
    CentreOnParent();
}

void CAboutDlg::OnHyperlink(EngineHyperlinkEvent& event) {
    // Only an activation opens the link's target, passed as UTF-8; any other link action is left
    // alone.
    if (event.Link().action == HYPERLINK_ACTIVATED)
        OpenInBrowser(wxString(event.Link().target).utf8_string());
    event.SetInt(0);
}
