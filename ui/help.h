#pragma once
// The online help: the user guide, opened in the browser at the anchor that fits the window.
#include <functional>
#include <string>

constexpr char kHelpGettingStarted[] = "#Getting_Started_";
constexpr char kHelpPathRule[] = "#Creating_a_Path_Rule";
constexpr char kHelpCommandLines[] = "#Command_Lines";
constexpr char kHelpChecking[] = "#Checking_in_the_Console";
constexpr char kHelpAddingMany[] = "#Adding_Many_Applications";
constexpr char kHelpTokenPin[] = "#Keys_on_Tokens";
constexpr char kHelpHistory[] = "#Saved_Versions";

// The help site's address (a file URL to the installed guide), without a trailing '/'.
std::string HelpSite();
// The site to use: configured, unless it is a file URL whose guide is missing and fallback (a
// file URL too) has one, as when the console runs from its build tree before it is installed.
std::string ChooseHelpSite(const std::string& configured, const std::string& fallback);
// A file URL for a local directory, with the characters a URL cannot hold percent-encoded.
std::string FileUrlFromPath(const std::string& path);
// The help site followed by "/docs/adminguide.htm" and anchor.
std::string HelpAddress(const std::string& anchor);
// The help site's home page.
std::string HelpHomeAddress();

// Opens url in the user's browser; when no browser can be started the user is told so, with
// the address to open by hand.
void OpenInBrowser(const std::string& url);
void OpenHelpPage(const std::string& anchor);

// Tests capture what would be opened instead of starting a browser; returns the previous opener.
using UrlOpener = std::function<void(const std::string&)>;
UrlOpener SetUrlOpener(UrlOpener opener);
