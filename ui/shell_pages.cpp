#include "ui/shell_pages.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "page/html_escape.h"
#include "platform/codepage.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "ui/help.h"

std::string ShellPageHtml(const char* name) {
    const auto resource = platform::FindResource(name, "HTML");
    if (!resource) return {};
    // The help site is a build setting (and may fall back to the source tree at run time), so
    // the pages cannot hold its address themselves.
    std::string address;
    AppendHtmlEscaped(address, HelpHomeAddress());
    const std::string page = platform::ReplaceAll(
        platform::ReplaceAll(*resource, kHelpHomePlaceholder, address), kCodePagePlaceholder,
        platform::CodePageName(platform::DocumentCodePage()));
    return platform::ReplaceAll(page, kVersionPlaceholder, VELMORA_VERSION);
}

wxIconBundle AppIcons() {
    wxIconBundle icons;
    for (const char* name : {"ICON16", "ICON32", "ICON48", "ICON128"}) {
        const auto png = platform::FindResource(name, "PNG");
        if (!png) continue;
        wxMemoryInputStream stream(png->data(), png->size());
        const wxImage image(stream, wxBITMAP_TYPE_PNG);
        if (!image.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}
