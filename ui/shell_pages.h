#pragma once
// The shell's own pages (the SPLASH and ABOUT HTML resources) and the window icon.
#include <wx/iconbndl.h>

#include <string>

// The text of HTML resource name with its links to the help site's home page, the code page of
// configuration files and the program's version filled in, or "" when there is no such resource
// (the page is then empty).
std::string ShellPageHtml(const char* name);

// The placeholders that the pages use for the help site's home page, and for the code page in
// which configuration files are read and written ("Windows-1252").
constexpr char kHelpHomePlaceholder[] = "%VELMORA_HELP_HOME%";
constexpr char kCodePagePlaceholder[] = "%VELMORA_CODE_PAGE%";
// The about box's version number, the build's.
constexpr char kVersionPlaceholder[] = "%VELMORA_VERSION%";

// The program's icon in every size the resources hold.
wxIconBundle AppIcons();
