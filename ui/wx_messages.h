#pragma once
// Shows the core's messages and questions as message boxes captioned "Velmora Professional".
#include "platform/messages.h"

class wxWindow;

class WxMessagePresenter final : public platform::MessagePresenter {
public:
    platform::MsgAnswer Present(const platform::Message& message) override;
};

// The window that owns a message box: the active top-level window, else the main window.
wxWindow* MessageOwner();
