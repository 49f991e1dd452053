#pragma once
// The executables under a folder, found for adding a hash rule for each: a vendor's folder of
// tools is elevated in one step instead of one Browse per tool.
#include <string>
#include <string_view>
#include <vector>

// File name endings that count as executables, each with its dot (".exe"), matched ignoring the
// case of the letters A to Z.
using ExtensionList = std::vector<std::wstring>;

// ".exe": what workstations run.
ExtensionList DefaultExecutableExtensions();
// Reads a list such as ".exe,.com" or "exe; msi": separated by commas, semicolons or blanks, a
// missing dot added. Empty parts are dropped; an empty list matches no file.
ExtensionList ParseExtensionList(std::wstring_view text);
bool HasListedExtension(std::wstring_view path, const ExtensionList& extensions);

struct ExecutableListing {
    struct Problem {
        std::wstring path;   // the entry that could not be read
        std::string reason;  // the system's reason
    };
    std::vector<std::wstring> files;  // full paths in natural order (platform::NaturalLess)
    std::vector<Problem> problems;    // entries that could not be listed, in the order met
};

// The regular files under folder (in every subfolder when recursive) whose names end with one of
// extensions. Links to files count as the file; links to folders are not followed, so a link
// back up the tree cannot make the walk endless. An entry that cannot be read is reported and the
// walk goes on with the others; a folder that cannot be read at all is the one problem.
ExecutableListing ListExecutables(const std::wstring& folder, const ExtensionList& extensions,
                                  bool recursive = true);
