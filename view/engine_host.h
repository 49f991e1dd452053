#pragma once
// The HTML engine host: every page of the console (the splash page, the configuration page, the
// about page) is shown by this window. On top of wxHtmlWindow it offers what the pages need:
// page buttons that are real wxButtons found by their element name, hyperlinks that report the
// element's name to the parent, page images served from the embedded resources, and native
// controls for a few element types.
#include <wx/event.h>
#include <wx/html/htmlwin.h>

#include <string>
#include <string_view>
#include <vector>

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

    // Replaces the page with html, 8-bit text in the locale's character set. The previous
    // page's controls are destroyed here; never call this from inside a page control's own
    // event handler (queue it instead).
    void LoadHtml(std::string_view html);

    // The control that the current page made for the element whose name attribute is exactly
    // name, or null.
    wxWindow* GetDlgItemByName(const wxString& name) const;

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
};

// Tag handlers of the engine (engine_host_tags.cpp): INPUT and OBJECT make controls, A keeps
// the link's name, HEAD hides everything in the head but the title.
void AddEngineTagHandlers(wxHtmlWinParser& parser);

// The attributes of an HTML start tag, names and values exactly as written (entities in
// values decoded). wxHtml upper-cases unquoted values, which would lose the case of names.
struct RawAttribute {
    std::wstring name;
    std::wstring value;
};
std::vector<RawAttribute> ParseRawAttributes(std::wstring_view startTag);
