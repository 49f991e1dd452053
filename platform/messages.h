#pragma once
// How the core tells the user something or asks a question. Every box carries the caption
// "Velmora Professional". The console installs a presenter backed by message boxes; tests
// install a scripted one; without a presenter the text goes to standard error and every
// question is answered in the cautious way (No, or Cancel where offered).
#include <string>

namespace platform {

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Stop, Exclamation, Information };  // Stop: the hand / error icon
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct Message {
    std::wstring text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MsgAnswer Present(const Message& message) = 0;
};

// Installs presenter (not owned; nullptr restores the default); returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);

MsgAnswer ShowMessage(const std::wstring& text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None);

extern const wchar_t kAppCaption[];  // "Velmora Professional"

}  // namespace platform
