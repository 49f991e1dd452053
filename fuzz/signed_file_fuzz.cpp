// A whole configuration file, as Open reads it: verified, parsed, then edited and saved as the
// console would. The input is tried twice: as it is (almost never signed, so this tries the
// refusals), and as the body of a file signed with the administrator's key (so the parsed
// document is used). A file that opens can be saved, and the saved file opens as the same
// document; the counts it states, however large, drive no work beyond what it holds; adding an
// application and deleting the first or the last (the input's length chooses) keep every other
// as it was.
#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_manager.h"
#include "config/envelope.h"
#include "config/rule.h"
#include "fuzz/fuzz_support.h"
#include "keys/key_state.h"
#include "keys/private_key_source.h"

namespace {
using fuzz_support::Check;
using PairTexts = std::vector<std::pair<std::string, std::string>>;

PairTexts InFileOrder(const CConfigManager& document) {
    PairTexts texts;
    document.Pairs().forEachInInsertionOrder(
        [&](const Pair& pair) { texts.emplace_back(pair.key(), pair.value()); });
    return texts;
}

// The administrator's key while fuzzing. Signing is the same work whatever the input, and with
// a 2048-bit key the two private operations of an input (the body, then the save) would cost
// several times all the rest. This 512-bit pair of the target's own, made once from a fixed seed
// so that a finding replays alike, signs instead. It is put in the key state as a hardware
// token's key is: a save asks it for a signature as it asks any key, and it is not decoded and
// checked again on every save as a key file is. Only the length of the signature line depends
// on its size.
class FuzzingKey final : public PrivateKeySource {
public:
    FuzzingKey() : key_(Generated()), signer_(key_) {
        CryptoPP::StringSink sink(publicKey_);
        CryptoPP::RSAFunction(key_).DEREncodePublicKey(sink);
    }

    SignResult Sign(const uint8_t* message, size_t messageLength) override {
        std::string signature;
        CryptoPP::StringSource(
            message, messageLength, true,
            new CryptoPP::SignerFilter(blinding_, signer_, new CryptoPP::StringSink(signature)));
        return {SignResult::Signed, std::move(signature), ""};
    }
    std::string Description() const override { return "the fuzzing's key"; }
    std::string PublicKey() const override { return publicKey_; }

private:
    static CryptoPP::InvertibleRSAFunction Generated() {
        const CryptoPP::byte seed[16] = {'s', 'i', 'g', 'n', 'e', 'd', '_', 'f', 'i', 'l', 'e'};
        CryptoPP::OFB_Mode<CryptoPP::AES>::Encryption generator(seed, sizeof seed, seed);
        CryptoPP::InvertibleRSAFunction key;
        key.Initialize(generator, 512, 17);
        return key;
    }

    CryptoPP::InvertibleRSAFunction key_;
    CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA1>::Signer signer_;
    CryptoPP::AutoSeededRandomPool blinding_;
    std::string publicKey_;
};

// The fuzzing's key, in the key state from the first input on.
FuzzingKey& AdministratorKey() {
    static const std::shared_ptr<FuzzingKey> key = [] {
        auto made = std::make_shared<FuzzingKey>();
        Check(InstallTokenKey(made, made->PublicKey()), "the fuzzing's key fits the key state");
        return made;
    }();
    return *key;
}

// The body signed as a save signs it: the signature lines cut out, the separator, the line.
std::string SignedWithAdministratorKey(std::string body) {
    RemoveSignatureLines(body);
    AppendSeparator(body);
    const SignResult signature =
        AdministratorKey().Sign(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    Check(signature.ok(), "the administrator's key signs any body");
    return body + FormatSignatureLine(reinterpret_cast<const uint8_t*>(signature.signature.data()),
                                      signature.signature.size());
}

// What the page shows of an application: its texts, each "" when missing, and its command lines.
struct Application {
    std::string name, type, value, source;
    std::vector<std::string> commandLines;
    bool operator==(const Application&) const = default;
};

constexpr int32_t kFewApplications = 8;  // how many are compared one by one around an edit

Application ReadApplication(const CConfigManager& document, int32_t app) {
    Application read;
    document.GetAppName(app, read.name);
    document.GetAppRuleType(read.type, app);
    document.GetAppRuleValue(app, read.value);
    document.GetAppRuleSource(app, read.source);
    // A stated count is not trusted: no more lines are read than a small file holds.
    const int32_t lines = std::min<int32_t>(document.GetAppCommandLineCount(app), 8);
    for (int32_t line = 1; line <= lines; ++line)
        document.GetAppCommandLine(app, line, read.commandLines.emplace_back());
    return read;
}

std::vector<Application> ReadApplications(CConfigManager& document) {
    std::vector<Application> applications;
    const int32_t shown = std::min(document.GetApplicationCount(), kFewApplications);
    for (int32_t app = 1; app <= shown; ++app)
        applications.push_back(ReadApplication(document, app));
    return applications;
}

// Saves the document and opens what was saved.
void SavesAndOpensAgain(CConfigManager& document) {
    std::string saved, problem;
    Check(document.BuildSignedText(saved, &problem), "a document that was opened can be saved");
    CConfigManager reopened;
    reopened.UseDiscoveredAdministratorPublicKey();
    Check(reopened.ParseAndVerify(saved), "a saved file opens");
    Check(InFileOrder(reopened) == InFileOrder(document), "a saved file opens as the same pairs");
}

// Deletes the first or the last application (the first renumbers every later one): the others
// keep what they hold, the later ones one number lower.
void DeletesOneApplication(CConfigManager& document, bool last) {
    const int32_t count = document.GetApplicationCount();
    if (count < 1) return;
    const int32_t deleted = last ? count : 1;
    std::vector<Application> before = ReadApplications(document);
    Check(document.DeleteApplication(deleted), "a stated application can be deleted");
    Check(document.GetApplicationCount() == count - 1, "a deletion lowers the count by one");
    if (count <= kFewApplications) {
        before.erase(before.begin() + (deleted - 1));
        Check(ReadApplications(document) == before,
              "after a deletion the other applications hold what they held");
    }
}

// Adds a path rule with a command line, as the rule editor hands it over: it is the next
// application and shows exactly what was added, or it is refused and nothing changes.
void AddsOneApplication(CConfigManager& document) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(L"%ProgramFiles%\\Tools\\app.exe");
    rule.EncodePath();
    rule.AddCommandLine(L"app.exe /quiet");
    // A count below zero (a hand edit) counts as none: applications are numbered from 1.
    const int32_t count = std::max(document.GetApplicationCount(), 0);
    const PairTexts before = InFileOrder(document);
    if (!document.AddApplication(rule)) {
        Check(InFileOrder(document) == before, "a refused addition changes nothing");
        return;
    }
    Check(count < INT32_MAX && document.GetApplicationCount() == count + 1,
          "an addition raises the count by one");
    const Application expected{
        "%ProgramFiles%\\Tools\\app.exe", "path", "*p\\Tools\\app.exe", "", {"app.exe /quiet"}};
    Check(ReadApplication(document, count + 1) == expected,
          "an added application shows what was added, nothing of stray pairs");
}

void EditLikeTheConsole(CConfigManager& document, bool deleteLast) {
    ReadApplications(document);
    SavesAndOpensAgain(document);
    AddsOneApplication(document);
    DeletesOneApplication(document, deleteLast);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AdministratorKey();
    // Open refuses larger files before it reads them.
    if (size > kMaxConfigFileSize) return 0;
    const std::string text(fuzz_support::AsText(data, size));

    // Each document verifies as the console that found the administrator's key does: with that
    // key, then with the default key.
    CConfigManager asItIs;
    asItIs.UseDiscoveredAdministratorPublicKey();
    if (asItIs.ParseAndVerify(text))
        EditLikeTheConsole(asItIs, size % 2);
    else
        Check(asItIs.Pairs().size() == 0, "nothing of a file that did not verify stays");

    CConfigManager signedBody;
    signedBody.UseDiscoveredAdministratorPublicKey();
    if (signedBody.ParseAndVerify(SignedWithAdministratorKey(text)))
        EditLikeTheConsole(signedBody, size % 2);
    return 0;
}
