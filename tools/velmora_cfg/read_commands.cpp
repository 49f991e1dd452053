// Commands that read and never write: verify, show, hash.
#include <cstdio>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "page/application_search.h"
#include "page/config_page.h"
#include "page/page_plan.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/commands.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/application_table.h"
#include "tools/velmora_cfg/formats/document_json.h"
#include "tools/velmora_cfg/formats/terminal_text.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
// Workstations that hold the administrator's public key refuse a file the default key signed,
// though it opens in the console: verify answers for them.
std::string DefaultKeyRefusal(const CConfigManager& document, const KeysInUse& keys) {
    // Names the key that verified the file and the administrator key it should have been signed
    // with.
    return "signed with " + VerifiedBy(document) + ", not with " +
           DescribeSigner({false, keys.PublicKeyFingerprint()}) +
           ": workstations that hold the administrator's public key refuse it (sign it again "
           "with the administrator's key, or give --allow-default-key to accept it)";
}
}  // namespace

// Exits kRefused when the file fails to load or, without --allow-default-key, when the default key
// signed it. With --json, each outcome is also written to standard output.
int RunVerify(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    const bool json = arguments.Has("--json");
    const bool allowDefaultKey = arguments.Has("--allow-default-key");
    KeysInUse keys;
    if (!FindPublicKey(arguments, keys)) return kRefused;
    CConfigManager document;
    // --allow-default-key switches to LoadVerified, the same load show uses; otherwise
    // LoadAndVerify is used.
    const bool loaded =
        allowDefaultKey ? LoadVerified(document, path, keys) : LoadAndVerify(document, path, keys);
    if (!loaded) {
        if (json) WriteOutput(RefusedJson(path, RefusalReason(document, keys)));
        return kRefused;
    }
    // A file can load and still be refused here: it verified, but only against the default key.
    if (document.IsSignedWithDefaultKey() && !allowDefaultKey) {
        const std::string problem = DefaultKeyRefusal(document, keys);
        Complain(path, problem);
        if (json) WriteOutput(RefusedJson(path, problem, KeyThatVerified(document)));
        // Flushed before the exit code is returned, so the JSON reaches standard output.
        std::fflush(stdout);
        return kRefused;
    }
    if (json)
        WriteOutput(VerifiedJson(path, KeyThatVerified(document)));
    else
        std::printf("%s: verified with %s\n", path.c_str(), VerifiedBy(document).c_str());
    // A failed flush, such as a full disk or a closed pipe, becomes kRefused, so a script does not
    // take output that was cut short for success.
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

namespace {
// One key=value line per pair in the order they were inserted, passed through ShownDocumentText
// like the other forms.
void PrintPairs(const CConfigManager& document) {
    std::string lines;
    document.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        lines.append(pair.key()).append("=").append(pair.value()).append("\n");
    });
    WriteOutput(ShownDocumentText(lines));
}
}  // namespace

int RunShow(const Arguments& arguments) {
    // One form of output at a time; a new form joins this list.
    std::vector<std::string> forms;
    // Collected in this fixed order, so "--json --pairs" is reported as "--pairs and --json
    // exclude each other".
    for (const char* form : {"--pairs", "--html", "--json", "--find"})
        if (arguments.Has(form)) forms.push_back(form);
    if (forms.size() > 1)
        return UsageError("show", forms[0] + " and " + forms[1] + " exclude each other");
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindPublicKey(arguments, keys)) return kRefused;
    CConfigManager document;
    // Show loads with LoadVerified, the same load verify uses when --allow-default-key is given.
    if (!LoadVerified(document, path, keys)) return kRefused;

    if (arguments.Has("--pairs")) {
        PrintPairs(document);
    } else if (arguments.Has("--html")) {
        WriteOutput(ShownDocumentText(BuildConfigPage(document)));
    } else if (arguments.Has("--json")) {
        WriteOutput(DocumentJson(path, document, KeyThatVerified(document)));
    } else if (const auto text = arguments.Value("--find")) {
        // As grep: exit 1 when nothing matches, so scripts can test for an application.
        const std::vector<int32_t> found =
            FindApplications(document, PagePlan(document), platform::LocaleToWide(*text));
        WriteOutput(path + ": verified with " + VerifiedBy(document) + "\n" +
                    ApplicationTable(document, found));
        // The table is written and flushed first, so a search that finds nothing still shows the
        // header line.
        if (found.empty()) {
            std::fflush(stdout);
            return kRefused;
        }
    } else {
        // The table already shows C0 controls as "?"; a terminal also obeys C1 controls.
        WriteOutput(path + ": verified with " + VerifiedBy(document) + "\n" +
                    ApplicationTable(document));
    }
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

int RunHash(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    CRule rule;
    // The path is turned into wide text by the locale, and CRule does the reading and hashing.
    if (!rule.ComputeHash(platform::LocaleToWide(path))) {
        Complain(path, "could not calculate the file hash: the file cannot be read: " +
                           rule.HashProblem());
        return kRefused;
    }
    std::printf("%s\n", rule.GetHashText().c_str());
    return kDone;
}

}  // namespace velmora_cfg
