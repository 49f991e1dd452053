// A whole configuration file, as Open reads it: verified, parsed, then edited and saved as the
// console would. The input is tried twice: as it is (almost never signed, so this tries the
// refusals), and as the body of a file signed with the default key (so the parsed document is
// used). A file that opens can be saved, and the saved file opens as the same document; the
// counts it states, however large, drive no work beyond what it holds.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/config_manager.h"
#include "config/envelope.h"
#include "fuzz/fuzz_support.h"
#include "keys/default_key.h"
#include "keys/signature.h"

namespace {
using fuzz_support::Check;
using PairTexts = std::vector<std::pair<std::string, std::string>>;

PairTexts InFileOrder(const CConfigManager& document) {
    PairTexts texts;
    document.Pairs().forEachInInsertionOrder(
        [&](const Pair& pair) { texts.emplace_back(pair.key(), pair.value()); });
    return texts;
}

// The body signed as a save signs it: the signature lines cut out, the separator, the line.
std::string SignedWithDefaultKey(std::string body) {
    RemoveSignatureLines(body);
    AppendSeparator(body);
    uint8_t signature[SIGNATURE_LENGTH];
    size_t length = sizeof signature;
    Check(SignMessage(signature, length, reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                      DefaultPrivateKey, DefaultPrivateKeyLength),
          "the default key signs any body");
    return body + FormatSignatureLine(signature, length);
}

// What the view reads of each application; a stated count is not trusted, so only as many
// applications and lines are read as a page would show of a small file.
void ReadLikeThePage(CConfigManager& document) {
    const int32_t shown = std::min<int32_t>(document.GetApplicationCount(), 8);
    std::string text;
    for (int32_t app = 1; app <= shown; ++app) {
        document.GetAppName(app, text);
        document.GetAppRuleType(text, app);
        document.GetAppRuleValue(app, text);
        document.GetAppRuleSource(app, text);
        const int32_t lines = std::min<int32_t>(document.GetAppCommandLineCount(app), 8);
        for (int32_t line = 1; line <= lines; ++line) document.GetAppCommandLine(app, line, text);
    }
}

// Saves the document and opens what was saved.
void SavesAndOpensAgain(CConfigManager& document) {
    std::string saved, problem;
    Check(document.BuildSignedText(saved, &problem), "a document that was opened can be saved");
    CConfigManager reopened;
    Check(reopened.ParseAndVerify(saved), "a saved file opens");
    Check(InFileOrder(reopened) == InFileOrder(document), "a saved file opens as the same pairs");
}

void EditLikeTheConsole(CConfigManager& document, size_t choice) {
    ReadLikeThePage(document);
    SavesAndOpensAgain(document);
    const int32_t count = document.GetApplicationCount();
    if (count < 1) return;
    // The first or the last application: the first renumbers every later one.
    const int32_t app = choice % 2 ? count : 1;
    Check(document.DeleteApplication(app), "a stated application can be deleted");
    Check(document.GetApplicationCount() == count - 1, "a deletion lowers the count by one");
    std::string saved;
    Check(document.BuildSignedText(saved), "a document can be saved after a deletion");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietProcess();
    // Open refuses larger files before it reads them.
    if (size > kMaxConfigFileSize) return 0;
    const std::string text(fuzz_support::AsText(data, size));

    CConfigManager asItIs;
    if (asItIs.ParseAndVerify(text)) EditLikeTheConsole(asItIs, size);
    else Check(asItIs.Pairs().size() == 0, "nothing of a file that did not verify stays");

    CConfigManager signedBody;
    if (signedBody.ParseAndVerify(SignedWithDefaultKey(text))) EditLikeTheConsole(signedBody, size);
    return 0;
}
