/*
 * Lets the path check's questions and notices run without a window: Present turns each message
 * into one "subject: text" line on standard error through Complain and returns a fixed answer
 * instead of waiting for one. The answer comes from answerYes_ alone, fixed when the object is
 * made.
 */
#include "tools/velmora_cfg/console_messages.h"

#include <cstdio>

#include "platform/locale_text.h"

namespace velmora_cfg {

namespace {
// Texts of the string table may end in blank lines meant for a message box.
std::string WithoutTrailingSpace(std::string text) {
    // Only newlines, spaces and tabs are cut, and only at the end: "Saved.\n\n " becomes "Saved.",
    // so the answer note below follows the sentence on the same line.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}
}  // namespace

platform::MsgAnswer ConsoleMessages::Present(const platform::Message& message) {
    std::string text = WithoutTrailingSpace(platform::WideToLocale(message.text));
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;
    switch (message.buttons) {
        case platform::MsgButtons::Ok:
            break;
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoCancel:
            // YesNoCancel is answered like YesNo, so Cancel is never returned; the note tells the
            // reader which answer was taken and how to get Yes.
            answer = answerYes_ ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
            text += answerYes_ ? " [answered Yes: --yes]" : " [answered No; --yes answers Yes]";
            break;
    }
    // With no subject the line is named after the tool instead.
    Complain(subject_.empty() ? "velmora-cfg" : subject_, text);
    return answer;
}

void Complain(const std::string& subject, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", subject.c_str(), text.c_str());
    // Flushed at once so each line is out before the command goes on or exits.
    std::fflush(stderr);
}

}  // namespace velmora_cfg
