#include "dialogs/comparison_window.h"

#include <wx/accel.h>

#include "ui/engine_host.h"

CComparisonWindow::CComparisonWindow(wxWindow* owner, const wxString& caption,
                                     const std::string& page)
    : wxFrame(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT) {
    SetClientSize(FromDIP(wxSize(760, 520)));
    page_ = new CHtmLayoutWindowEx(this);
    page_->LoadHtml(page);
    // Esc closes it, as it closes the console's dialogs.
    wxAcceleratorEntry close(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE);
    SetAcceleratorTable(wxAcceleratorTable(1, &close));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
}
