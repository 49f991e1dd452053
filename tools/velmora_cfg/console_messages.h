#pragma once
// The core's messages on standard error. Each line names its subject (the file being worked
// on) and a question says how it was answered: No, unless the command was given --yes.
#include <string>

#include "platform/messages.h"

namespace velmora_cfg {

class ConsoleMessages final : public platform::MessagePresenter {
public:
    ConsoleMessages();  // installs itself as the core's presenter while it lives
    ~ConsoleMessages() override;
    ConsoleMessages(const ConsoleMessages&) = delete;
    ConsoleMessages& operator=(const ConsoleMessages&) = delete;

    void SetSubject(std::string subject) { subject_ = std::move(subject); }
    void AnswerYes(bool yes) { answerYes_ = yes; }
    platform::MsgAnswer Present(const platform::Message& message) override;

private:
    platform::MessagePresenter* previous_;
    std::string subject_;
    bool answerYes_ = false;
};

// The presenter of this run, for the commands to set its subject and answer.
ConsoleMessages& Messages();

// "subject: text" on standard error.
void Complain(const std::string& subject, const std::string& text);

}  // namespace velmora_cfg
