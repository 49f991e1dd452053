#pragma once
// The code page in which the workstations read configuration files: a setting of the machine
// that writes them, the same for the console and velmora-cfg. Over the default, Windows-1252: a
// line "codepage=NNNN" in /etc/velmora/velmora.conf, over it the environment variable
// VELMORA_CODEPAGE, over both velmora-cfg's --codepage. The Windows build reads none of them:
// it converts with the system's ANSI code page.
#include <optional>
#include <string>

#include "platform/codepage.h"

namespace platform {

// Where the setting is read. The defaults read the real system; tests give their own.
struct CodePageSettingSources {
    std::string configFile;                  // velmora.conf; "" reads none
    std::optional<std::string> environment;  // VELMORA_CODEPAGE's value, when it is set
};
CodePageSettingSources SystemCodePageSettingSources();

struct CodePageSetting {
    unsigned codePage = kDefaultCodePage;  // the code page now in use
    // Where it comes from: "the default", "set by --codepage", "set by VELMORA_CODEPAGE", "set in
    // /etc/velmora/velmora.conf", "the system's ANSI code page".
    std::string origin;
    // What could not be taken, with its place ("VELMORA_CODEPAGE: '12x' is not a code page
    // number ..."); "" when all was well. A code page that cannot be used leaves the default.
    std::string problem;
};

// Reads the setting, commandLine (--codepage's value) over the sources, and makes its code page
// the one in use.
CodePageSetting SetUpDocumentCodePage(
    const std::optional<std::string>& commandLine,
    const CodePageSettingSources& sources = SystemCodePageSettingSources());

// "Windows-1252 (code page 1252, the default)": which code page, and from where.
std::string CodePageSettingText(const CodePageSetting& setting);

}  // namespace platform
