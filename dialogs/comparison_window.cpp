/*
 * Opens a floating frame that shows a comparison page beside its owner. The constructor sizes the
 * client area, fits the frame onto the owner's screen and places it there, loads the page, and
 * maps Esc to closing the frame.
 */
#include "dialogs/comparison_window.h"

#include <wx/accel.h>
#include <wx/display.h>

#include <algorithm>

#include "ui/engine_host.h"

CComparisonWindow::CComparisonWindow(wxWindow* owner, const wxString& caption,
                                     const std::string& page)
    : wxFrame(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT) {
    // FromDIP scales 760 by 520 to the display's DPI.
    SetClientSize(FromDIP(wxSize(760, 520)));
    PlaceOverOwner(owner);
    page_ = new CHtmLayoutWindowEx(this);
    page_->LoadHtml(page);
    // Esc closes it, as it closes the console's dialogs.
    wxAcceleratorEntry close(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE);
    // Esc becomes a wxID_CLOSE menu command, which the bound handler turns into Close().
    SetAcceleratorTable(wxAcceleratorTable(1, &close));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
}

void CComparisonWindow::PlaceOverOwner(wxWindow* owner) {
    // Centred on the console, and whole on the screen the console is on, however small.
    const int display = owner ? wxDisplay::GetFromWindow(owner) : wxNOT_FOUND;
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    // The frame is first cut to fit the work area, so the clamps below always have room; for
    // example, a frame 900 wide on a screen 800 wide becomes 800 wide.
    SetSize(GetSize().GetWidth() > screen.width ? screen.width : GetSize().GetWidth(),
            GetSize().GetHeight() > screen.height ? screen.height : GetSize().GetHeight());
    wxRect placed(GetSize());
    placed = placed.CentreIn(owner ? owner->GetScreenRect() : screen);
    // The upper bound is the last x at which the frame still ends on the screen.
    placed.x = std::clamp(placed.x, screen.x, screen.GetRight() + 1 - placed.width);
    placed.y = std::clamp(placed.y, screen.y, screen.GetBottom() + 1 - placed.height);
    SetPosition(placed.GetPosition());
}
