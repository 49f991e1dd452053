#pragma once
// The HTML engine host: every page of the console (the splash page, the configuration page, the
// about page) is shown by this window. On top of wxHtmlWindow it offers what the pages need:
// page buttons that the host draws itself and finds by their element name, hyperlinks that
// report the element's name to the parent, page images served from the embedded resources, and
// native controls for a few element types. A page may end in a cell that lays itself out and
// draws only what is in view (the configuration view's table of applications).
#include <wx/event.h>
#include <wx/html/htmlwin.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A button of the page. It is no window of its own: the host draws it with the desktop's
// renderer (normal, hover, pressed, disabled) and follows the mouse over it.
struct PageButton {
    wxString name;  // the element's name attribute, exactly as written
    wxString label;
    wxRect rect;  // page coordinates from a PageButtonSource, client coordinates from the host
    bool enabled = true;
};

// Page content that holds buttons: a button of a whole page, or a table that draws its own rows.
// Rectangles are in page coordinates.
class PageButtonSource {
public:
    virtual ~PageButtonSource() = default;
    virtual std::optional<PageButton> FindButton(const wxString& name) const = 0;
    // The button under point, with its rectangle taken one pixel wider and higher (the way page
    // buttons are hit).
    virtual std::optional<PageButton> ButtonAt(const wxPoint& point) const = 0;
};

// Whether point lies in rect or one pixel beyond its right or bottom edge.
bool HitsButton(const wxRect& rect, const wxPoint& point);

// Sent by the host to itself (and on up to its parents, like any command event) when the left
// mouse button, pressed on an enabled page button, is released, wherever the mouse then is.
// GetString() is the pressed button's name. Keys never send it.
wxDECLARE_EVENT(EVT_PAGE_BUTTON_RELEASED, wxCommandEvent);

// What the page asks the host to build for an element with a type the engine does not draw
// itself (<input type=...> other than a button, or <object type=...>).
struct CreateControlRequest {
    std::wstring type;                        // the element's type attribute
    std::vector<std::string> attributeNames;  // every attribute the element carries
    wxWindow* control = nullptr;              // out: the control the host made, or null
};

// A hyperlink of the page, as the parent hears of it.
struct HyperlinkNotification {
    int controlId = 0;    // id of the engine window
    std::wstring name;    // the link element's name attribute, as written
    std::wstring target;  // the link's address
    int action = 0;       // HYPERLINK_ACTIVATED when the user followed the link
};
constexpr int HYPERLINK_ACTIVATED = 2;

// A request for the data behind a URL of the page (an image).
struct LoadDataRequest {
    std::wstring url;
    const void* data = nullptr;  // out
    size_t size = 0;             // out: bytes
};
enum LoadDataResult { LOAD_DATA_NOT_FOUND = 0, LOAD_DATA_FAILED = 1, LOAD_DATA_SERVED = 2 };

// Sent to the engine window's parent (and on up, like any command event) when a link is
// followed. Handlers may store a result with SetInt().
class EngineHyperlinkEvent : public wxCommandEvent {
public:
    EngineHyperlinkEvent(wxEventType type, const HyperlinkNotification& link);
    const HyperlinkNotification& Link() const { return link_; }
    wxEvent* Clone() const override { return new EngineHyperlinkEvent(*this); }

private:
    HyperlinkNotification link_;
};
wxDECLARE_EVENT(EVT_ENGINE_HYPERLINK, EngineHyperlinkEvent);

class CHtmLayoutWindowEx : public wxHtmlWindow {
public:
    CHtmLayoutWindowEx(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxHW_DEFAULT_STYLE, const wxString& name = "htmlEngine");

    // Replaces the page with html, 8-bit text in the code page of documents (a page shows their
    // values; platform/codepage.h). The previous page's controls are destroyed here; never call
    // this from inside a page control's own event handler (queue it instead).
    void LoadHtml(std::string_view html);
    // The same, with tail (owned by the page from then on, may be null) laid out below the html.
    void LoadHtmlWithTail(std::string_view html, wxHtmlCell* tail);

    // The button of the current page whose name attribute is exactly name, its rectangle in
    // client coordinates; nothing when there is none.
    std::optional<PageButton> GetDlgItemByName(const wxString& name) const;
    // The native control the current page made for the element whose name attribute is exactly
    // name (the element types of OnCreateControl), or null.
    wxWindow* GetControlByName(const wxString& name) const;
    // The button under a point of the client area, by the one-pixel-more rule of HitsButton.
    std::optional<PageButton> PageButtonAt(const wxPoint& clientPoint) const;
    // Whether the mouse at screenPoint is over button: its rectangle and one pixel more to the
    // right and below. No button is never hit.
    bool IsOver(const std::optional<PageButton>& button, const wxPoint& screenPoint) const;

    // How the page button at pageRect looks now: wxCONTROL_CURRENT under the mouse,
    // wxCONTROL_PRESSED as well while pressed with the mouse still over it, wxCONTROL_DISABLED.
    int PageButtonFlags(const wxRect& pageRect, bool enabled) const;
    // Draws a button into rect in the given state (wxCONTROL_* flags).
    void DrawButtonFace(wxDC& dc, const wxRect& rect, const wxString& label, int flags);
    // The same for a button on a plain background, from pictures kept of each look: the
    // desktop's renderer is slow, and a page of rows shows many buttons alike.
    void DrawButtonOn(wxDC& dc, const wxRect& rect, const wxString& label, int flags,
                      const wxColour& background);
    // The size a native button of this label would take.
    wxSize ButtonBestSize(const wxString& label) const;

    // The fonts the pages are written in, as wxHtml makes them for body text.
    wxFont PageFont(bool bold) const;

    // The host callbacks, in the order the engine defines them. Each returns the engine's code.
    // Create control: makes the native control of request.type; always 0.
    virtual int OnCreateControl(CreateControlRequest& request);
    // Hyperlink: sends EVT_ENGINE_HYPERLINK to the parent; its result, or 0 without a parent.
    virtual int OnHyperlink(const HyperlinkNotification& link);
    // Load data: serves "NAME.TYPE" from the embedded resource NAME of type TYPE.
    virtual int OnLoadData(LoadDataRequest& request) const;

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                     wxString* redirect) const override;

private:
    // The first button that ask finds among the page's button sources, in page coordinates.
    std::optional<PageButton> FindInSources(
        const std::function<std::optional<PageButton>(const PageButtonSource&)>& ask) const;
    // The button with clientPoint strictly inside, in page coordinates.
    std::optional<PageButton> ButtonUnder(const wxPoint& clientPoint) const;
    void BindPageButtonMouse();
    void OnButtonMouseDown(wxMouseEvent& event);
    void OnButtonMouseUp(wxMouseEvent& event);
    void OnButtonMouseMove(wxMouseEvent& event);
    void OnButtonMouseLeave(wxMouseEvent& event);
    void OnButtonCaptureLost(wxMouseCaptureLostEvent& event);
    void OnScrolled(wxEvent& event);
    // Follows the mouse at clientPoint: which button is under it, and whether the pressed one
    // still is; redraws the buttons whose look changed.
    void TrackMouse(const wxPoint& clientPoint);
    void TrackMouseWhereItIs();
    void RefreshPageRect(const std::optional<wxRect>& pageRect);
    void EndPress();
    void ForgetMouse();

    struct ButtonPicture {
        wxString label;
        wxSize size;
        int flags;
        wxColour background;
        wxBitmap bitmap;
    };
    std::vector<ButtonPicture> buttonPictures_;

    // Buttons are told apart by where they stand on the page: names may repeat or be empty.
    std::optional<wxRect> hovered_;
    std::optional<wxRect> pressed_;
    wxString pressedName_;
    bool pressedUnderMouse_ = false;
};

// Tag handlers of the engine (engine_host_tags.cpp): INPUT makes page buttons, INPUT and OBJECT
// of other types make controls, A keeps the link's name, HEAD hides everything in the head but
// the title.
void AddEngineTagHandlers(wxHtmlWinParser& parser);
// A page button of a whole page, drawn and hit by host.
wxHtmlCell* MakePageButtonCell(CHtmLayoutWindowEx& host, const wxString& name,
                               const wxString& label, const wxSize& size, bool enabled);

// The attributes of an HTML start tag, names and values exactly as written (entities in
// values decoded). wxHtml upper-cases unquoted values, which would lose the case of names.
struct RawAttribute {
    std::wstring name;
    std::wstring value;
};
std::vector<RawAttribute> ParseRawAttributes(std::wstring_view startTag);
