// The engine's own tag handlers. They are added to each engine window's parser rather than
// registered as a wxHtml tag module, so they replace wxHtml's handlers for A and HEAD only in
// our windows and need no forced linking out of the static library.
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "ui/engine_host.h"

namespace {

const RawAttribute* FindAttribute(const std::vector<RawAttribute>& attributes,
                                  std::wstring_view name) {
    const auto found = std::find_if(
        attributes.begin(), attributes.end(),
        [&](const RawAttribute& a) { return platform::EqualsIgnoringAsciiCase(a.name, name); });
    return found == attributes.end() ? nullptr : &*found;
}

std::wstring AttributeValue(const std::vector<RawAttribute>& attributes, std::wstring_view name) {
    const RawAttribute* attribute = FindAttribute(attributes, name);
    return attribute ? attribute->value : std::wstring();
}

int AttributeInt(const std::vector<RawAttribute>& attributes, std::wstring_view name) {
    const std::wstring value = AttributeValue(attributes, name);
    try {
        return value.empty() ? -1 : std::max(0, std::stoi(value));
    } catch (const std::exception&) {
        return -1;
    }
}

// The start tag's text as written: from its '<' to the start of the tag's content.
std::wstring RawStartTag(wxHtmlParser& parser, const wxHtmlTag& tag) {
    const wxString* source = parser.GetSource();
    if (!source) return {};
    const wxString::const_iterator contentStart = tag.GetBeginIter();
    wxString::const_iterator open = contentStart;
    while (open != source->begin()) {
        --open;
        if (*open == '<') break;
    }
    return wxString(open, contentStart).ToStdWstring();
}

CHtmLayoutWindowEx* EngineOf(wxHtmlWinParser& parser) {
    wxHtmlWindowInterface* window = parser.GetWindowInterface();
    // No window when the page is printed or measured: then there is nothing to put controls in.
    return window ? dynamic_cast<CHtmLayoutWindowEx*>(window->GetHTMLWindow()) : nullptr;
}

// The element's size where the page states it, else best.
wxSize ElementSize(const std::vector<RawAttribute>& attributes, const wxSize& best) {
    const int width = AttributeInt(attributes, L"width");
    const int height = AttributeInt(attributes, L"height");
    return wxSize(width > 0 ? width : best.x, height > 0 ? height : best.y);
}

class ControlTagHandler : public wxHtmlWinTagHandler {
public:
    wxString GetSupportedTags() override { return "INPUT,OBJECT"; }

    bool HandleTag(const wxHtmlTag& tag) override {
        CHtmLayoutWindowEx* engine = EngineOf(*m_WParser);
        if (!engine) return false;
        const std::vector<RawAttribute> attributes =
            ParseRawAttributes(RawStartTag(*m_WParser, tag));
        const std::wstring type = AttributeValue(attributes, L"type");

        // Only the name attribute finds a button or control; a default name must not.
        const wxString name = AttributeValue(attributes, L"name");
        if (tag.GetName() == "INPUT" && platform::EqualsIgnoringAsciiCase(type, L"button")) {
            const wxString label = AttributeValue(attributes, L"value");
            m_WParser->GetContainer()->InsertCell(MakePageButtonCell(
                *engine, name, label, ElementSize(attributes, engine->ButtonBestSize(label)),
                !FindAttribute(attributes, L"disabled")));
            return true;
        }

        CreateControlRequest request;
        request.type = type;
        for (const RawAttribute& attribute : attributes)
            request.attributeNames.push_back(wxString(attribute.name).utf8_string());
        engine->OnCreateControl(request);
        wxWindow* control = request.control;
        if (!control) return false;  // an OBJECT then shows its fallback content

        control->SetName(name);
        control->SetSize(ElementSize(attributes, control->GetBestSize()));
        m_WParser->GetContainer()->InsertCell(new wxHtmlWidgetCell(control));
        return true;
    }
};

// Links carry the element's name to the host. wxHtmlLinkInfo holds an address and a target
// frame; our pages have no frames, so the target slot carries the name, exactly as written.
class LinkTagHandler : public wxHtmlWinTagHandler {
public:
    wxString GetSupportedTags() override { return "A"; }

    bool HandleTag(const wxHtmlTag& tag) override {
        const std::vector<RawAttribute> attributes =
            ParseRawAttributes(RawStartTag(*m_WParser, tag));
        if (!FindAttribute(attributes, L"href")) return false;

        const wxHtmlLinkInfo oldLink = m_WParser->GetLink();
        const wxColour oldColour = m_WParser->GetActualColor();
        const int oldUnderlined = m_WParser->GetFontUnderlined();

        const wxColour linkColour = m_WParser->GetLinkColor();
        m_WParser->SetActualColor(linkColour);
        m_WParser->GetContainer()->InsertCell(new wxHtmlColourCell(linkColour));
        m_WParser->SetFontUnderlined(true);
        m_WParser->GetContainer()->InsertCell(new wxHtmlFontCell(m_WParser->CreateCurrentFont()));
        m_WParser->SetLink(wxHtmlLinkInfo(AttributeValue(attributes, L"href"),
                                          AttributeValue(attributes, L"name")));

        ParseInner(tag);

        m_WParser->SetLink(oldLink);
        m_WParser->SetFontUnderlined(oldUnderlined);
        m_WParser->GetContainer()->InsertCell(new wxHtmlFontCell(m_WParser->CreateCurrentFont()));
        m_WParser->SetActualColor(oldColour);
        m_WParser->GetContainer()->InsertCell(new wxHtmlColourCell(oldColour));
        return true;
    }
};

// wxHtml draws text that stands directly in HEAD (the configuration page keeps style rules
// there) as if it were body text. Nothing of the head is drawn here; only its title is used.
class HeadTagHandler : public wxHtmlWinTagHandler {
public:
    wxString GetSupportedTags() override { return "HEAD"; }

    bool HandleTag(const wxHtmlTag& tag) override {
        for (const wxHtmlTag* child = tag.GetChildren(); child; child = child->GetNextSibling()) {
            if (child->GetName() != "TITLE" || !child->HasEnding()) continue;
            wxString title(child->GetBeginIter(), child->GetEndIter1());
            if (wxHtmlEntitiesParser* entities = m_WParser->GetEntitiesParser())
                title = entities->Parse(title);
            if (wxHtmlWindowInterface* window = m_WParser->GetWindowInterface())
                window->SetHTMLWindowTitle(title.Strip(wxString::both));
        }
        return true;
    }
};

}  // namespace

void AddEngineTagHandlers(wxHtmlWinParser& parser) {
    // The parser owns its handlers; a handler added later wins for the tags it names.
    parser.AddTagHandler(new ControlTagHandler);
    parser.AddTagHandler(new LinkTagHandler);
    parser.AddTagHandler(new HeadTagHandler);
}
