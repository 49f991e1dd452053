#pragma once
// How a program tells the user something or asks a question. Every box carries the caption
// "Velmora Professional". The core shows nothing by itself: an operation of the core that must
// ask (the path check) takes a presenter from its caller. The windows show theirs through the
// process-wide presenter: the console installs one backed by message boxes, window tests a
// scripted one; without one the text goes to standard error and every question is answered in
// the cautious way (No, or Cancel where offered).
#include <string>

namespace platform {

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Stop, Exclamation, Information };  // Stop: the hand / error icon
enum class MsgAnswer { Ok, Yes, No, Cancel };
// The answer Enter gives: the first button's, or No for a question whose Yes deletes or
// overwrites something.
enum class MsgDefault { First, No };

struct Message {
    std::wstring text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgDefault defaultAnswer = MsgDefault::First;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MsgAnswer Present(const Message& message) = 0;
};

// Installs presenter as the process-wide one (not owned; nullptr restores the default); returns
// the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);
// The process-wide presenter: the one installed, else the default. ShowMessage shows through it.
MessagePresenter& InstalledMessagePresenter();

MsgAnswer ShowMessage(const std::wstring& text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, MsgDefault defaultAnswer = MsgDefault::First);

extern const wchar_t kAppCaption[];  // "Velmora Professional"

}  // namespace platform
