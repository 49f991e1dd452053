#include "ui/engine_host.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <set>

#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "platform/resources.h"

wxDEFINE_EVENT(EVT_ENGINE_HYPERLINK, EngineHyperlinkEvent);

EngineHyperlinkEvent::EngineHyperlinkEvent(wxEventType type, const HyperlinkNotification& link)
    : wxCommandEvent(type, link.controlId), link_(link) {}

namespace {

// Every page is drawn with fonts every machine has (fonts-dejavu-core), so it looks the same
// everywhere; wxHtml would otherwise fall back to whatever the desktop's default font is.
constexpr int kPageFontPoints = 10;
const char kPageFont[] = "DejaVu Sans";
const char kPageFixedFont[] = "DejaVu Sans Mono";

// The engine copies a requested URL into 260 UTF-16 units, the terminator included.
constexpr size_t kMaxUrlUnits = 259;

const char kMemoryScheme[] = "memory:";

void EnsureImageSupport() {
    static const bool ready = [] {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
        return true;
    }();
    (void)ready;
}

// The address under which a served resource can be read by wxHtml. A memory file is added
// once per process: adding the same name twice makes wxMemoryFSHandler complain.
wxString MemoryFileAddress(const std::wstring& key, const void* data, size_t size) {
    static std::set<std::wstring> added;
    const wxString name = "velmora-page/" + wxString(key);
    if (added.insert(key).second) wxMemoryFSHandler::AddFile(name, data, size);
    return kMemoryScheme + name;
}

bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

}  // namespace

CHtmLayoutWindowEx::CHtmLayoutWindowEx(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name) {
    EnsureImageSupport();
    AddEngineTagHandlers(*GetParser());
    SetStandardFonts(kPageFontPoints, kPageFont, kPageFixedFont);
    BindPageButtonMouse();
}

void CHtmLayoutWindowEx::LoadHtml(std::string_view html) { LoadHtmlWithTail(html, nullptr); }

void CHtmLayoutWindowEx::LoadHtmlWithTail(std::string_view html, wxHtmlCell* tail) {
    std::unique_ptr<wxHtmlCell> owned(tail);
    ForgetMouse();  // the buttons it knew go with the page
    SetPage(wxString(platform::DocumentToDisplay(html)));
    if (owned && m_Cell) {
        m_Cell->InsertCell(owned.release());
        CreateLayout();
        Refresh();
    }
    // A button may now stand under the mouse, once the caller has put the page in place.
    CallAfter(&CHtmLayoutWindowEx::TrackMouseWhereItIs);
}

wxWindow* CHtmLayoutWindowEx::GetControlByName(const wxString& name) const {
    if (name.empty()) return nullptr;
    for (wxWindow* child : GetChildren())
        if (child->GetName() == name) return child;
    return nullptr;
}

wxFont CHtmLayoutWindowEx::PageFont(bool bold) const {
    // As wxHtml makes the font of body text (size 3) from the standard fonts set above.
    return wxFont(
        wxFontInfo(kPageFontPoints).Family(wxFONTFAMILY_SWISS).FaceName(kPageFont).Bold(bold));
}

void CHtmLayoutWindowEx::OnLinkClicked(const wxHtmlLinkInfo& link) {
    HyperlinkNotification notification;
    notification.controlId = GetId();
    notification.name = link.GetTarget().ToStdWstring();  // see the A handler
    notification.target = link.GetHref().ToStdWstring();
    notification.action = HYPERLINK_ACTIVATED;
    OnHyperlink(notification);
    // Not handed to wxHtmlWindow: it would load the address into this window.
}

int CHtmLayoutWindowEx::OnHyperlink(const HyperlinkNotification& link) {
    wxWindow* parent = GetParent();
    if (!parent) return 0;
    EngineHyperlinkEvent event(EVT_ENGINE_HYPERLINK, link);
    event.SetEventObject(this);
    event.SetInt(0);
    parent->GetEventHandler()->ProcessEvent(event);
    return event.GetInt();
}

int CHtmLayoutWindowEx::OnLoadData(LoadDataRequest& request) const {
    request.data = nullptr;
    request.size = 0;
    // No resource has a name that long or outside ASCII.
    if (platform::Utf16Length(request.url) > kMaxUrlUnits || !IsAscii(request.url))
        return LOAD_DATA_NOT_FOUND;
    const std::wstring url = platform::ToUpperAscii(request.url);
    const size_t dot = url.rfind(L'.');
    if (dot == std::wstring::npos) return LOAD_DATA_FAILED;
    const std::string name(url.begin(), url.begin() + dot);
    const std::string type(url.begin() + dot + 1, url.end());
    const auto resource = platform::FindResource(name, type);
    if (!resource) return LOAD_DATA_NOT_FOUND;
    request.data = resource->data();
    request.size = resource->size();
    return LOAD_DATA_SERVED;
}

wxHtmlOpeningStatus CHtmLayoutWindowEx::OnOpeningURL(wxHtmlURLType, const wxString& url,
                                                     wxString* redirect) const {
    if (url.StartsWith(kMemoryScheme)) return wxHTML_OPEN;  // our own redirect coming back
    // Everything a page loads comes from the program itself; nothing is fetched from disk or
    // network behind the user's back.
    LoadDataRequest request;
    request.url = url.ToStdWstring();
    if (OnLoadData(request) != LOAD_DATA_SERVED) return wxHTML_BLOCK;
    *redirect = MemoryFileAddress(platform::ToUpperAscii(request.url), request.data, request.size);
    return wxHTML_REDIRECT;
}
