#include "ui/help.h"

#include <filesystem>
#include <system_error>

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

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PathFromFileUrl(const std::string& url) {
    std::string path;
    for (size_t i = std::char_traits<char>::length(kFileScheme); i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 &&
            HexValue(url[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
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
    return std::filesystem::is_regular_file(PathFromFileUrl(site) + kGuidePath, error);
}

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

std::string FileUrlFromPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = kFileScheme;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F || c == '%' || c == '#' || c == '?' || c == '"') {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        } else {
            url += c;
        }
    }
    return url;
}

std::string ChooseHelpSite(const std::string& configured, const std::string& fallback) {
    const bool local = configured.rfind(kFileScheme, 0) == 0;
    if (local && !HasGuide(configured) && HasGuide(fallback)) return fallback;
    return configured;
}

std::string HelpSite() {
    static const std::string site = ChooseHelpSite(
        VELMORA_HELP_SITE, *VELMORA_SOURCE_TREE ? FileUrlFromPath(VELMORA_SOURCE_TREE) : "");
    return site;
}

std::string HelpAddress(const std::string& anchor) { return HelpSite() + kGuidePath + anchor; }

std::string HelpHomeAddress() { return HelpSite() + "/docs/index.htm"; }

void OpenInBrowser(const std::string& url) {
    if (Opener()) {
        Opener()(url);
        return;
    }
    OpenWithDesktop(url);
}

void OpenHelpPage(const std::string& anchor) { OpenInBrowser(HelpAddress(anchor)); }

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}
