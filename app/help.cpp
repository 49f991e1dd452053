/*
 * Builds the help page addresses under one site, set by VELMORA_HELP_SITE when building or a local
 * path otherwise, and opens them with the opener set by SetUrlOpener, or the default browser when
 * none is set.
 */
#include "app/help.h"

#include <wx/utils.h>

#ifndef VELMORA_HELP_SITE
#define VELMORA_HELP_SITE "file:///usr/local/share/doc/velmora_console"
#endif

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

std::string HelpSite() { return VELMORA_HELP_SITE; }

std::string HelpAddress(const std::string& anchor) {
    return HelpSite() + "/docs/adminguide.htm" + anchor;
}

std::string HelpHomeAddress() { return HelpSite() + "/docs/index.htm"; }

void OpenInBrowser(const std::string& url) {
    if (Opener()) {
        Opener()(url);
        return;
    }
    wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

void OpenHelpPage(const std::string& anchor) { OpenInBrowser(HelpAddress(anchor)); }

// The replaced opener is returned so a caller can put it back; an empty one means the browser
// again.
UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}
