#pragma once
// The path check's messages on standard error. Each line names its subject (the file being
// worked on) and a question says how it was answered: No, unless the command was given --yes.
#include <string>

#include "platform/messages.h"

namespace velmora_cfg {

class ConsoleMessages final : public platform::MessagePresenter {
public:
    ConsoleMessages(std::string subject, bool answerYes)
        : subject_(std::move(subject)), answerYes_(answerYes) {}

    platform::MsgAnswer Present(const platform::Message& message) override;

private:
    std::string subject_;
    bool answerYes_ = false;
};

// "subject: text" on standard error.
void Complain(const std::string& subject, const std::string& text);

}  // namespace velmora_cfg
