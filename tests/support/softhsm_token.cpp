#include "tests/support/softhsm_token.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/rsa.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

namespace {
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// PKCS #8 PEM of a raw PKCS #1 private key.
std::string Pkcs8Pem(const std::string& privateKeyDer) {
    CryptoPP::RSA::PrivateKey key;
    CryptoPP::StringSource source(privateKeyDer, true);
    key.BERDecodePrivateKey(source, false, source.MaxRetrievable());
    std::string der, base64;
    CryptoPP::StringSink sink(der);
    key.DEREncode(sink);
    CryptoPP::StringSource(der, true,
                           new CryptoPP::Base64Encoder(new CryptoPP::StringSink(base64), true, 64));
    return "-----BEGIN PRIVATE KEY-----\n" + base64 + "-----END PRIVATE KEY-----\n";
}
}  // namespace

std::string SoftHsmToken::Missing() {
    if (!std::filesystem::exists(kModule)) return std::string(kModule) + " is not installed";
    if (std::system("softhsm2-util --version >/dev/null 2>&1") != 0)
        return "softhsm2-util is not installed";
    return {};
}

SoftHsmToken::SoftHsmToken(std::string label) : label_(std::move(label)) {
    if (const char* conf = std::getenv("SOFTHSM2_CONF")) {
        hadConf_ = true;
        previousConf_ = conf;
    }
    std::filesystem::create_directory(dir_ / "tokens");
    WriteFileBytes(dir_ / "softhsm2.conf", "directories.tokendir = " + (dir_ / "tokens").string() +
                                               "\nobjectstore.backend = file\nlog.level = ERROR\n");
    setenv("SOFTHSM2_CONF", (dir_ / "softhsm2.conf").c_str(), 1);
    problem_ = Run("softhsm2-util --init-token --free --label " + Quoted(label_) + " --pin " +
                   Quoted(kPin) + " --so-pin " + Quoted(kSoPin));
}

SoftHsmToken::~SoftHsmToken() {
    if (hadConf_)
        setenv("SOFTHSM2_CONF", previousConf_.c_str(), 1);
    else
        unsetenv("SOFTHSM2_CONF");
}

std::string SoftHsmToken::Run(const std::string& command) {
    const std::string log = (dir_ / "softhsm2-util.log").string();
    if (std::system((command + " >" + Quoted(log) + " 2>&1").c_str()) == 0) return {};
    return command + ": " + ReadFileBytes(log);
}

std::string SoftHsmToken::Import(const std::string& privateKeyDer, const std::string& id) {
    const std::filesystem::path pem = dir_ / ("import-" + id + ".pem");
    WriteFileBytes(pem, Pkcs8Pem(privateKeyDer));
    return Run("softhsm2-util --import " + Quoted(pem.string()) + " --token " + Quoted(label_) +
               " --label velmora --id " + id + " --pin " + Quoted(kPin));
}

ScriptedPin::ScriptedPin(std::vector<const char*> answers, std::vector<bool> finalTryAnswers)
    : answers_(std::move(answers)),
      finalTryAnswers_(std::move(finalTryAnswers)),
      previous_(SetPinPrompt(this)) {}

ScriptedPin::~ScriptedPin() { SetPinPrompt(previous_); }

bool ScriptedPin::AskPin(const PinRequest& request, PinBuffer& pin) {
    requests_.push_back(request);
    lastBuffer_ = &pin;
    if (requests_.size() > answers_.size()) {
        ADD_FAILURE() << "an unscripted PIN request for the token \"" << request.tokenLabel << "\"";
        return false;
    }
    const char* answer = answers_[requests_.size() - 1];
    return answer != nullptr && pin.Assign(answer);
}

bool ScriptedPin::ConfirmFinalTry(const PinRequest& request) {
    questions_.push_back(request);
    if (questions_.size() > finalTryAnswers_.size()) {
        ADD_FAILURE() << "an unscripted final-try question for the token \"" << request.tokenLabel
                      << "\"";
        return false;
    }
    return finalTryAnswers_[questions_.size() - 1];
}

}  // namespace testing_support
