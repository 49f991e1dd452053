// The Windows build writes configuration files in the system's ANSI code page, as the
// workstations of its own network read them: no setting is read.
#include <windows.h>

#include "platform/codepage_setting.h"

namespace platform {

CodePageSettingSources SystemCodePageSettingSources() { return {}; }

CodePageSetting SetUpDocumentCodePage(const std::optional<std::string>& commandLine,
                                      const CodePageSettingSources&) {
    CodePageSetting setting;
    setting.codePage = DocumentCodePage();
    setting.origin = "the system's ANSI code page";
    unsigned asked = 0;
    std::string why;
    if (commandLine && !ParseCodePage(*commandLine, asked, why))
        setting.problem = "--codepage: " + why;
    else if (commandLine && asked != setting.codePage)
        setting.problem =
            "--codepage: this build reads and writes configuration files in the "
            "system's ANSI code page, " +
            std::to_string(setting.codePage) + " (Windows' region settings change it)";
    return setting;
}

}  // namespace platform
