// Page buttons: drawn by the host with the desktop's renderer, no window of their own, so a page
// may hold any number of them. The host follows the mouse over them (hover, press) and tells
// when the left button pressed on one is released; keys never press them.
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/engine_host.h"

// Sent by OnButtonMouseUp with the pressed button's name as its string.
wxDEFINE_EVENT(EVT_PAGE_BUTTON_RELEASED, wxCommandEvent);

// Both edges are inclusive, one pixel more than wxRect::Contains: with x=10 and width=20, x=30
// still hits.
bool HitsButton(const wxRect& rect, const wxPoint& point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

namespace {

// A button element of a whole page (the engine's INPUT handler makes it).
class PageButtonCell : public wxHtmlCell, public PageButtonSource {
public:
    // The cell's size is fixed here. The host draws the face and decides its state flags.
    PageButtonCell(CHtmLayoutWindowEx& host, const wxString& name, const wxString& label,
                   const wxSize& size, bool enabled)
        : host_(host), name_(name), label_(label), enabled_(enabled) {
        m_Width = size.x;
        m_Height = size.y;
    }

    void Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&) override {
        // x and y are the parent's absolute offset; adding m_PosX and m_PosY gives the cell's
        // place in page coordinates.
        const wxRect rect(x + m_PosX, y + m_PosY, m_Width, m_Height);
        host_.DrawButtonFace(dc, rect, label_, host_.PageButtonFlags(rect, enabled_));
    }

    std::optional<PageButton> FindButton(const wxString& name) const override {
        // An empty name never matches, so buttons without a name attribute can't be looked up.
        if (name.empty() || name != name_) return std::nullopt;
        return Button();
    }
    std::optional<PageButton> ButtonAt(const wxPoint& point) const override {
        if (!HitsButton(Button().rect, point)) return std::nullopt;
        return Button();
    }

private:
    PageButton Button() const {
        // GetAbsPos is in page (unscrolled) coordinates; callers convert the rect when they need
        // client coordinates.
        return {name_, label_, wxRect(GetAbsPos(), wxSize(m_Width, m_Height)), enabled_};
    }

    // The host must outlive the cell, which holds only a reference to it.
    CHtmLayoutWindowEx& host_;
    wxString name_;
    wxString label_;
    bool enabled_;
};

// Depth first, the first answer of ask from a cell that holds buttons.
std::optional<PageButton> AskCells(
    const wxHtmlCell* cell,
    const std::function<std::optional<PageButton>(const PageButtonSource&)>& ask) {
    // Each cell is asked first, then its children, then its next sibling. The first non-empty
    // answer stops the whole walk.
    for (; cell; cell = cell->GetNext()) {
        if (const auto* source = dynamic_cast<const PageButtonSource*>(cell))
            if (auto found = ask(*source)) return found;
        if (auto found = AskCells(cell->GetFirstChild(), ask)) return found;
    }
    return std::nullopt;
}

// The room a native button leaves around its label, measured once from a real one.
wxSize NativeButtonPadding(wxWindow* parent) {
    // Measured on the first call only; the parent passed on later calls is ignored.
    static const wxSize padding = [parent] {
        // A label wider than the default button, which would hide the padding.
        const wxString label(wxString('M', 40));
        // Hidden before Create, so the probe never appears on screen.
        auto* probe = new wxButton;
        probe->Hide();
        probe->Create(parent, wxID_ANY, label);
        // Best width minus the label's width leaves the horizontal padding. The height is the
        // native button's whole best height.
        const wxSize padding = probe->GetBestSize() - wxSize(probe->GetTextExtent(label).x, 0);
        probe->Destroy();
        return padding;
    }();
    return padding;
}

// Used both to measure and to draw labels, so sizes match what is drawn.
wxFont ButtonFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

}  // namespace

wxHtmlCell* MakePageButtonCell(CHtmLayoutWindowEx& host, const wxString& name,
                               const wxString& label, const wxSize& size, bool enabled) {
    return new PageButtonCell(host, name, label, size, enabled);
}

std::optional<PageButton> CHtmLayoutWindowEx::FindInSources(
    const std::function<std::optional<PageButton>(const PageButtonSource&)>& ask) const {
    // m_Cell is the page's top cell; with no page loaded the walk finds nothing.
    return AskCells(m_Cell, ask);
}

std::optional<PageButton> CHtmLayoutWindowEx::GetDlgItemByName(const wxString& name) const {
    auto button = FindInSources([&](const PageButtonSource& s) { return s.FindButton(name); });
    // Turned into client coordinates for the caller.
    if (button) button->rect.SetPosition(CalcScrolledPosition(button->rect.GetPosition()));
    return button;
}

std::optional<PageButton> CHtmLayoutWindowEx::PageButtonAt(const wxPoint& clientPoint) const {
    // Hit testing is done in page coordinates; the result is converted back to client coordinates.
    const wxPoint point = CalcUnscrolledPosition(clientPoint);
    auto button = FindInSources([&](const PageButtonSource& s) { return s.ButtonAt(point); });
    if (button) button->rect.SetPosition(CalcScrolledPosition(button->rect.GetPosition()));
    return button;
}

bool CHtmLayoutWindowEx::IsOver(const std::optional<PageButton>& button,
                                const wxPoint& screenPoint) const {
    // button->rect must already be in client coordinates, as GetDlgItemByName and PageButtonAt
    // return it.
    return button && HitsButton(button->rect, ScreenToClient(screenPoint));
}

std::optional<PageButton> CHtmLayoutWindowEx::ButtonUnder(const wxPoint& clientPoint) const {
    // Strictly inside: the extra pixel of the hit test counts only for the release.
    const wxPoint point = CalcUnscrolledPosition(clientPoint);
    // Unlike the lookups above, the rect stays in page coordinates. pressed_ and hovered_ are kept
    // in these coordinates, and RefreshPageRect converts them.
    return FindInSources([&](const PageButtonSource& source) -> std::optional<PageButton> {
        auto button = source.ButtonAt(point);
        // Contains excludes the right and bottom edges that HitsButton includes.
        return button && button->rect.Contains(point) ? button : std::nullopt;
    });
}

// ---- drawing ----

int CHtmLayoutWindowEx::PageButtonFlags(const wxRect& pageRect, bool enabled) const {
    // Buttons are told apart by their page rect. A disabled button is never lit. While a press is
    // held, only the pressed one is drawn pressed, and only while the mouse is over it.
    int flags = 0;
    if (!enabled)
        flags = wxCONTROL_DISABLED;
    else if (pressed_)  // while one is pressed, no other lights up
        flags =
            *pressed_ == pageRect && pressedUnderMouse_ ? wxCONTROL_PRESSED | wxCONTROL_CURRENT : 0;
    else if (hovered_ == pageRect)
        flags = wxCONTROL_CURRENT;
    return flags;
}

void CHtmLayoutWindowEx::DrawButtonFace(wxDC& dc, const wxRect& rect, const wxString& label,
                                        int flags) {
    // The native face first, then the label on top with the GUI font.
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    // The changers restore the DC's font, pen and colour when the method returns.
    wxDCFontChanger font(dc, ButtonFont());
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCTextColourChanger colour(
        dc, wxSystemSettings::GetColour(flags & wxCONTROL_DISABLED ? wxSYS_COLOUR_GRAYTEXT
                                                                   : wxSYS_COLOUR_BTNTEXT));
    // Clipping keeps a label wider than the button inside its face.
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(label, rect, wxALIGN_CENTER);
}

void CHtmLayoutWindowEx::DrawButtonOn(wxDC& dc, const wxRect& rect, const wxString& label,
                                      int flags, const wxColour& background) {
    // With scaling, the face is drawn directly each time and nothing is cached.
    if (GetContentScaleFactor() != 1.0) {  // pictures would be drawn at the wrong scale
        DrawButtonFace(dc, rect, label, flags);
        return;
    }
    // Cached faces are found by label, size, flags and background. The list grows with each new
    // combination until a system colour change clears it.
    auto picture = std::find_if(buttonPictures_.begin(), buttonPictures_.end(), [&](const auto& p) {
        return p.label == label && p.size == rect.GetSize() && p.flags == flags &&
               p.background == background;
    });
    if (picture == buttonPictures_.end()) {
        wxBitmap bitmap(rect.GetSize());
        {
            // The memory DC is scoped so the bitmap is released from it before it is stored and
            // drawn.
            wxMemoryDC memory(bitmap);
            memory.SetBackground(wxBrush(background));
            memory.Clear();
            // Drawn at the bitmap's origin; the stored picture is placed at rect's position below.
            DrawButtonFace(memory, wxRect(rect.GetSize()), label, flags);
        }
        picture = buttonPictures_.insert(buttonPictures_.end(),
                                         {label, rect.GetSize(), flags, background, bitmap});
    }
    dc.DrawBitmap(picture->bitmap, rect.GetPosition());
}

wxSize CHtmLayoutWindowEx::ButtonBestSize(const wxString& label) const {
    // wxClientDC needs a non-const window; only measuring is done with it.
    wxClientDC dc(const_cast<CHtmLayoutWindowEx*>(this));
    dc.SetFont(ButtonFont());
    const wxSize padding = NativeButtonPadding(const_cast<CHtmLayoutWindowEx*>(this));
    // Native buttons are never narrower than the desktop's default button.
    return wxSize(std::max(dc.GetTextExtent(label).x + padding.x, wxButton::GetDefaultSize().x),
                  padding.y);
}

// ---- the mouse ----

void CHtmLayoutWindowEx::BindPageButtonMouse() {
    Bind(wxEVT_LEFT_DOWN, &CHtmLayoutWindowEx::OnButtonMouseDown, this);
    // A second press soon after the first comes as a double click; a button takes it as a press.
    Bind(wxEVT_LEFT_DCLICK, &CHtmLayoutWindowEx::OnButtonMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CHtmLayoutWindowEx::OnButtonMouseUp, this);
    Bind(wxEVT_MOTION, &CHtmLayoutWindowEx::OnButtonMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHtmLayoutWindowEx::OnButtonMouseLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CHtmLayoutWindowEx::OnButtonCaptureLost, this);
    // Scrolling moves the buttons under a mouse that stands still.
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CHtmLayoutWindowEx::OnScrolled, this);
    // The wheel scrolls too, so it gets the same re-tracking.
    Bind(wxEVT_MOUSEWHEEL, &CHtmLayoutWindowEx::OnScrolled, this);
    // A new theme draws buttons anew.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        buttonPictures_.clear();
        // Skipped so other handlers still see the colour change.
        event.Skip();
    });
}

void CHtmLayoutWindowEx::OnButtonMouseDown(wxMouseEvent& event) {
    // Only a press strictly inside an enabled button is taken; any other press goes on to wxHtml.
    const auto button = ButtonUnder(event.GetPosition());
    if (!button || !button->enabled) {
        event.Skip();  // text selection and links as usual
        return;
    }
    // The pressed rect is in page coordinates, as ButtonUnder gives it.
    pressed_ = button->rect;
    pressedName_ = button->name;
    pressedUnderMouse_ = true;
    hovered_ = button->rect;
    // The capture makes the release arrive even outside the window.
    if (!HasCapture()) CaptureMouse();
    RefreshPageRect(pressed_);
}

void CHtmLayoutWindowEx::OnButtonMouseUp(wxMouseEvent& event) {
    if (!pressed_) {
        event.Skip();
        return;
    }
    // Copied first because EndPress clears pressedName_.
    const wxString name = pressedName_;
    EndPress();
    // Tracking after the press ends restores the hover look for wherever the mouse now is.
    TrackMouse(event.GetPosition());
    wxCommandEvent released(EVT_PAGE_BUTTON_RELEASED, GetId());
    released.SetEventObject(this);
    released.SetString(name);
    // Sent wherever the mouse is released, with only the name. The mouse-up event is not skipped,
    // so it does not go on to wxHtml.
    ProcessWindowEvent(released);
}

void CHtmLayoutWindowEx::OnButtonMouseMove(wxMouseEvent& event) {
    TrackMouse(event.GetPosition());
    // Skipped so text selection and link hovering still work.
    event.Skip();
}

void CHtmLayoutWindowEx::OnButtonMouseLeave(wxMouseEvent& event) {
    // While pressed, the capture keeps tracking outside the window, so hover is kept.
    if (!pressed_) {
        RefreshPageRect(hovered_);
        hovered_.reset();
    }
    event.Skip();
}

// A lost capture ends the press without a release event.
void CHtmLayoutWindowEx::OnButtonCaptureLost(wxMouseCaptureLostEvent&) { EndPress(); }

void CHtmLayoutWindowEx::OnScrolled(wxEvent& event) {
    event.Skip();
    // Deferred so it runs after the default handling has scrolled the page.
    CallAfter(&CHtmLayoutWindowEx::TrackMouseWhereItIs);
}

void CHtmLayoutWindowEx::TrackMouseWhereItIs() {
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    // A mouse outside the client area is ignored and leaves the state as it is.
    if (wxRect(GetClientSize()).Contains(mouse)) TrackMouse(mouse);
}

void CHtmLayoutWindowEx::TrackMouse(const wxPoint& clientPoint) {
    const auto button = ButtonUnder(clientPoint);
    // Only an enabled button counts as under the mouse.
    const std::optional<wxRect> under =
        button && button->enabled ? std::optional<wxRect>(button->rect) : std::nullopt;
    if (under != hovered_) {
        // Both the old and the new hover are redrawn; RefreshPageRect ignores an empty one.
        RefreshPageRect(hovered_);
        RefreshPageRect(under);
        hovered_ = under;
    }
    const bool pressedUnder = pressed_ && under == pressed_;
    // Redraws the pressed button only when the mouse crosses its edge.
    if (pressed_ && pressedUnder != pressedUnderMouse_) {
        pressedUnderMouse_ = pressedUnder;
        RefreshPageRect(pressed_);
    }
}

void CHtmLayoutWindowEx::EndPress() {
    if (HasCapture()) ReleaseMouse();
    // The pressed button is redrawn before its rect is forgotten.
    RefreshPageRect(pressed_);
    pressed_.reset();
    pressedName_.clear();
    pressedUnderMouse_ = false;
}

void CHtmLayoutWindowEx::ForgetMouse() {
    if (pressed_) EndPress();
    // The hover is dropped without a redraw.
    hovered_.reset();
}

void CHtmLayoutWindowEx::RefreshPageRect(const std::optional<wxRect>& pageRect) {
    if (!pageRect) return;
    // Converts page to client coordinates; false leaves the background unerased.
    RefreshRect(wxRect(CalcScrolledPosition(pageRect->GetPosition()), pageRect->GetSize()), false);
}
