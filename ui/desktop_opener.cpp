/*
 * Shows the address the browser failed to open, converted from UTF-8, so the user can open it by
 * hand.
 */
#include "ui/desktop_opener.h"

#include <wx/string.h>

#include "platform/messages.h"

void ReportAddressNotOpened(const std::string& url) {
    platform::ShowMessage(
        (L"The browser could not be started to show this page. Open it in your browser by "
         L"hand:\n\n" +
         wxString::FromUTF8(url))
            .ToStdWstring(),
        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}
