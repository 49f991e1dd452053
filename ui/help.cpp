/*
 * Finds where the administration guide lives and opens its pages in a browser. The site is worked
 * out once: the configured site, or the program's own folder as a file URL when none is
 * configured. A local site that lacks the guide gives way to the source tree's docs when those
 * hold it. Pages are opened by a replaceable opener, or by the desktop's handler when none is set.
 */
#include "ui/help.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/hex.h"
#include "platform/program_dir.h"
#include "ui/desktop_opener.h"

#ifndef VELMORA_HELP_SITE
#define VELMORA_HELP_SITE "file:///usr/local/share/doc/velmora_console"
#endif
// The source tree, whose docs/ folder holds the guide before it is installed.
#ifndef VELMORA_SOURCE_TREE
#define VELMORA_SOURCE_TREE ""
#endif

namespace {
constexpr char kGuidePath[] = "/docs/adminguide.htm";
constexpr char kFileScheme[] = "file://";

// "C:\..." or "C:/...": a path with a drive letter, whose URL is file:///C:/...
bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string PathFromFileUrl(const std::string& url) {
    std::string path;
    size_t start = std::char_traits<char>::length(kFileScheme);
    if (url.size() > start + 2 && url[start] == '/' && HasDriveLetter(url.substr(start + 1)))
        ++start;  // file:///C:/dir names C:/dir
    for (size_t i = start; i < url.size(); ++i) {
        // Only a '%' followed by two hex digits is decoded, so "%20" becomes a space; any other
        // '%' is kept.
        if (url[i] == '%' && i + 2 < url.size() && platform::HexDigitValue(url[i + 1]) >= 0 &&
            platform::HexDigitValue(url[i + 2]) >= 0) {
            path += static_cast<char>(platform::HexDigitValue(url[i + 1]) * 16 +
                                      platform::HexDigitValue(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

bool HasGuide(const std::string& site) {
    if (site.rfind(kFileScheme, 0) != 0) return false;
    std::error_code error;
    // Errors such as a missing folder count as no guide.
    return std::filesystem::is_regular_file(PathFromFileUrl(site) + kGuidePath, error);
}

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

std::string FileUrlFromPath(const std::string& path) {
    std::string url = kFileScheme;
    std::string local = path;
    if (HasDriveLetter(local)) {
        std::replace(local.begin(), local.end(), '\\', '/');
        url += '/';
    }
    for (const char c : local) {
        const auto byte = static_cast<unsigned char>(c);
        // Blanks, control and non-ASCII bytes, and % # ? " are escaped, so "a b" becomes "a%20b".
        if (byte <= ' ' || byte >= 0x7F || c == '%' || c == '#' || c == '?' || c == '"') {
            url += '%';
            platform::AppendHexByte(url, byte, platform::HexCase::Upper);
        } else {
            url += c;
        }
    }
    return url;
}

std::string ChooseHelpSite(const std::string& configured, const std::string& fallback) {
    const bool local = configured.rfind(kFileScheme, 0) == 0;
    // Only a local site is replaced, and only by a fallback that holds the guide. An empty
    // fallback is not a file URL, so it never wins.
    if (local && !HasGuide(configured) && HasGuide(fallback)) return fallback;
    return configured;
}

// The guide in the docs folder beside the program, where the Windows package puts it.
std::string SiteBesideProgram() {
    std::string directory = platform::ProgramDirectory();
    while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\'))
        directory.pop_back();
    // When the program's folder is unknown, the site is empty.
    return directory.empty() ? std::string() : FileUrlFromPath(directory);
}

std::string HelpSite() {
    // Chosen on the first call and kept for the rest of the run. An empty configured site falls
    // back to the program's folder.
    static const std::string site =
        ChooseHelpSite(*VELMORA_HELP_SITE ? VELMORA_HELP_SITE : SiteBesideProgram(),
                       *VELMORA_SOURCE_TREE ? FileUrlFromPath(VELMORA_SOURCE_TREE) : "");
    return site;
}

std::string HelpAddress(const std::string& anchor) { return HelpSite() + kGuidePath + anchor; }

std::string HelpHomeAddress() { return HelpSite() + "/docs/index.htm"; }

void OpenInBrowser(const std::string& url) {
    // An opener set through SetUrlOpener takes every address instead of the desktop.
    if (Opener()) {
        Opener()(url);
        return;
    }
    OpenWithDesktop(url);
}

void OpenHelpPage(const std::string& anchor) { OpenInBrowser(HelpAddress(anchor)); }

UrlOpener SetUrlOpener(UrlOpener opener) {
    // The previous opener is handed back so the caller can restore it.
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}
