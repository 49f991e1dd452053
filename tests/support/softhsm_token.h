#pragma once
// A SoftHSM2 token of its own for one test: a softhsm2.conf and a token directory in a fresh
// temporary directory (SOFTHSM2_CONF points there while the fixture lives, so programs the test
// starts see the same token), initialised with softhsm2-util. And a PIN prompt that answers from
// a script.
#include <string>
#include <vector>

#include "keys/token/pin_prompt.h"
#include "tests/support/test_support.h"

namespace testing_support {

class SoftHsmToken {
public:
    static constexpr char kModule[] = "/usr/lib/softhsm/libsofthsm2.so";
    static constexpr char kPin[] = "4711-velmora";
    static constexpr char kSoPin[] = "security-officer";

    // What is missing for a SoftHSM2 token on this machine, "" when nothing: for GTEST_SKIP.
    static std::string Missing();

    explicit SoftHsmToken(std::string label = "Velmora Test");
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;
    ~SoftHsmToken();

    // "" when the token is ready, else what failed, with softhsm2-util's words.
    const std::string& Problem() const { return problem_; }
    const std::string& Label() const { return label_; }

    // Imports a raw DER RSAPrivateKey as a private key object and its public key object, as an
    // administrator would (through PKCS #8 PEM, what softhsm2-util reads). "" or what failed.
    std::string Import(const std::string& privateKeyDer, const std::string& id = "01");

    const TempDir& Dir() const { return dir_; }

private:
    std::string Run(const std::string& command);

    TempDir dir_;
    std::string label_;
    std::string problem_;
    std::string previousConf_;
    bool hadConf_ = false;
};

// Answers PIN requests from a script, in order, while it lives (then none is left installed);
// an answer of nullptr cancels. The final-try questions are answered from a script of their own.
// Records each request and question and, for the wiping checks, where the PIN was put.
class ScriptedPin final : public PinPrompt {
public:
    explicit ScriptedPin(std::vector<const char*> answers, std::vector<bool> finalTryAnswers = {});
    ~ScriptedPin() override;
    bool AskPin(const PinRequest& request, PinBuffer& pin) override;
    bool ConfirmFinalTry(const PinRequest& request) override;

    const std::vector<PinRequest>& Requests() const { return requests_; }
    const std::vector<PinRequest>& FinalTryQuestions() const { return questions_; }
    const PinBuffer* LastBuffer() const { return lastBuffer_; }

private:
    std::vector<const char*> answers_;
    std::vector<bool> finalTryAnswers_;
    std::vector<PinRequest> requests_;
    std::vector<PinRequest> questions_;
    const PinBuffer* lastBuffer_ = nullptr;
    PinPrompt* previous_ = nullptr;
};

}  // namespace testing_support
