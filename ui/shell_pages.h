#pragma once
// The shell's own pages (the SPLASH and ABOUT HTML resources) and the window icon.
#include <wx/iconbndl.h>

#include <string>

// The text of HTML resource name with its links to the help site's home page filled in, or ""
// when there is no such resource (the page is then empty).
std::string ShellPageHtml(const char* name);

// The placeholder that the pages use for the help site's home page.
constexpr char kHelpHomePlaceholder[] = "%VELMORA_HELP_HOME%";

// The program's icon in every size the resources hold.
wxIconBundle AppIcons();
