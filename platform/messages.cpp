/*
 * Every ShowMessage goes through the installed presenter, or the standard-error one when none is
 * set. SetMessagePresenter swaps the global pointer and returns the old one, so a caller can put
 * it back.
 */
#include "platform/messages.h"

#include <cstdio>

#include "platform/locale_text.h"

namespace platform {

const wchar_t kAppCaption[] = L"Velmora Professional";

namespace {
class StderrPresenter final : public MessagePresenter {
public:
    MsgAnswer Present(const Message& message) override {
        std::fprintf(stderr, "%s\n", WideToLocale(message.text).c_str());
        switch (message.buttons) {
            case MsgButtons::Ok:
                return MsgAnswer::Ok;
            case MsgButtons::YesNo:
                return MsgAnswer::No;
            case MsgButtons::YesNoCancel:
                return MsgAnswer::Cancel;
        }
        // Reached only for a value outside the enum; Cancel is the answer then too.
        return MsgAnswer::Cancel;
    }
};

StderrPresenter g_default;
MessagePresenter* g_presenter = nullptr;
}  // namespace

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

// The pointer is not owned, so an installed presenter must outlive its use or be removed with
// nullptr first.
MessagePresenter& InstalledMessagePresenter() { return g_presenter ? *g_presenter : g_default; }

MsgAnswer ShowMessage(const std::wstring& text, MsgButtons buttons, MsgIcon icon,
                      MsgDefault defaultAnswer) {
    return InstalledMessagePresenter().Present(Message{text, buttons, icon, defaultAnswer});
}

}  // namespace platform
