/*
 * Turns a code-page setting that could not be read into the start-up warning text, naming the code
 * page the console falls back to.
 */
#include "app/code_page_notice.h"

#include "platform/locale_text.h"

std::optional<std::wstring> CodePageSettingMessage(const platform::CodePageSetting& setting) {
    // An empty problem means the setting was taken, so there is nothing to say.
    if (setting.problem.empty()) return std::nullopt;
    const std::string codePage = platform::CodePageName(setting.codePage) + " (code page " +
                                 std::to_string(setting.codePage) + ")";
    return L"The code page in which the workstations read configuration files could not be "
           L"taken from the settings:\n\n" +
           platform::LocaleToWide(setting.problem) +
           L"\n\nThe console reads and writes configuration files in " +
           platform::LocaleToWide(codePage) +
           L" until the setting is mended. Workstations that read another code page would read "
           L"other characters than the console shows.";
}
