/*
 * Loads the bundled HTML shell pages and the application icons from resources. ShellPageHtml puts
 * the help site's address, escaped for a quoted attribute, wherever the page holds the
 * placeholder; AppIcons gathers whichever of four PNG icon sizes exist and decode.
 */
#include "app/shell_pages.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "platform/resources.h"
#include "ui/help.h"

namespace {

std::string EscapeForAttribute(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The next search starts past the inserted text, so a replacement that itself contains from is not
// replaced again and the loop ends.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string ShellPageHtml(const char* name) {
    const auto resource = platform::FindResource(name, "HTML");
    // A missing resource gives an empty page.
    if (!resource) return {};
    std::string page(*resource);
    // The help site is a build setting (and may fall back to the source tree at run time), so
    // the pages cannot hold its address themselves.
    ReplaceAll(page, kHelpHomePlaceholder, EscapeForAttribute(HelpHomeAddress()));
    return page;
}

wxIconBundle AppIcons() {
    wxIconBundle icons;
    for (const char* name : {"ICON16", "ICON32", "ICON48", "ICON128"}) {
        const auto png = platform::FindResource(name, "PNG");
        if (!png) continue;
        wxMemoryInputStream stream(png->data(), png->size());
        const wxImage image(stream, wxBITMAP_TYPE_PNG);
        // A missing or undecodable size is skipped, so the bundle may hold fewer than four icons,
        // or none.
        if (!image.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}
