#include "dialogs/about_dlg.h"

#include <wx/button.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include "ui/engine_host.h"
#include "ui/help.h"
#include "ui/shell_pages.h"

namespace {
// The page fades from the pale yellow of a tool tip at the top to the grey of a dialog at the
// bottom; wxHtml draws no gradients itself, so the page gets it as its background picture.
wxBitmap PageBackground(const wxSize& size) {
    wxBitmap background(size);
    wxMemoryDC dc(background);
    dc.GradientFillLinear(wxRect(size), wxColour(0xff, 0xff, 0xe1), wxColour(0xec, 0xe9, 0xd8),
                          wxSOUTH);
    return background;
}

// The page is centred on the area, as the logo and link would be in a full-height table cell;
// wxHtml ignores a table's height, so the page gets margins that leave it in the middle.
void ShowPageCentred(CHtmLayoutWindowEx& page, const std::string& html) {
    page.SetBorders(0);
    page.LoadHtml(html);
    const wxHtmlContainerCell* content = page.GetInternalRepresentation();
    const int spare = page.GetClientSize().y - (content ? content->GetHeight() : 0);
    if (spare <= 1) return;
    page.SetBorders(spare / 2);
    page.LoadHtml(html);
}
}  // namespace

CAboutDlg::CAboutDlg(wxWindow* owner)
    : wxDialog(owner, wxID_ANY, "About Velmora Professional", wxDefaultPosition, wxDefaultSize,
               wxCAPTION) {
    // The box is laid out in dialog units, so it follows the dialog's font.
    SetClientSize(ConvertDialogToPixels(wxSize(274, 147)));
    const wxRect client = GetClientRect();
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(50, 14));
    const int strip = std::max(kButtonStripHeight, buttonSize.y + 4);

    page_ =
        new CHtmLayoutWindowEx(this, wxID_ANY, client.GetPosition(),
                               wxSize(client.width, client.height - strip), wxHW_SCROLLBAR_NEVER);
    ShowPageCentred(*page_, ShellPageHtml("ABOUT"));
    page_->SetBackgroundImage(PageBackground(page_->GetClientSize()));

    // Its horizontal place is in dialog units; vertically it sits in the middle of the strip,
    // since fonts here are taller than the box's units were made for and the button would
    // otherwise reach into the page.
    const wxPoint buttonAt(ConvertDialogToPixels(wxPoint(217, 0)).x,
                           client.GetBottom() + 1 - strip + (strip - buttonSize.y) / 2);
    auto* ok = new wxButton(this, wxID_OK, "OK", buttonAt, buttonSize);
    ok->SetDefault();
    ok->SetFocus();

    Bind(EVT_ENGINE_HYPERLINK, &CAboutDlg::OnHyperlink, this);
    Bind(wxEVT_CHAR_HOOK, &CAboutDlg::OnCharHook, this);
    CentreOnParent();
}

void CAboutDlg::OnCharHook(wxKeyEvent& event) {
    // Esc ends the box like OK does, answering Cancel. wxDialog would only do that with a
    // Cancel button, which this box does not have.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void CAboutDlg::OnHyperlink(EngineHyperlinkEvent& event) {
    if (event.Link().action == HYPERLINK_ACTIVATED)
        OpenInBrowser(wxString(event.Link().target).utf8_string());
    event.SetInt(0);
}
