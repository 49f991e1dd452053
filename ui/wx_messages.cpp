/*
 * Turns the core's messages into message box runs. The buttons, icon and default answer become
 * wxWidgets style flags, the box is owned by MessageOwner's window, and the id it returns maps
 * back to an answer.
 */
#include "ui/wx_messages.h"

#include <wx/app.h>
#include <wx/window.h>

#include "ui/message_box.h"

wxWindow* MessageOwner() {
    // The active window may be a control inside a dialog, so its top-level parent owns the box;
    // with no active window the app's main window does, or nothing before the app exists.
    if (wxWindow* active = wxGetActiveWindow()) return wxGetTopLevelParent(active);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

platform::MsgAnswer WxMessagePresenter::Present(const platform::Message& message) {
    long style = 0;
    switch (message.buttons) {
        case platform::MsgButtons::Ok:
            style = wxOK;
            break;
        case platform::MsgButtons::YesNo:
            style = wxYES_NO;
            break;
        case platform::MsgButtons::YesNoCancel:
            style = wxYES_NO | wxCANCEL;
            break;
    }
    switch (message.icon) {
        case platform::MsgIcon::None:
            break;
        case platform::MsgIcon::Stop:
            style |= wxICON_ERROR;
            break;
        case platform::MsgIcon::Exclamation:
            style |= wxICON_EXCLAMATION;
            break;
        case platform::MsgIcon::Information:
            style |= wxICON_INFORMATION;
            break;
    }
    if (message.defaultAnswer == platform::MsgDefault::No) style |= wxNO_DEFAULT;
    MessageBoxDialog dialog(MessageOwner(), wxString(message.text), wxString(platform::kAppCaption),
                            style);
    switch (dialog.ShowModal()) {
        case wxID_YES:
            return platform::MsgAnswer::Yes;
        case wxID_NO:
            return platform::MsgAnswer::No;
        case wxID_OK:
            return platform::MsgAnswer::Ok;
        // Any other id counts as Cancel.
        default:
            return platform::MsgAnswer::Cancel;
    }
}
