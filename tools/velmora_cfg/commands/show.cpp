// show: a verified file's applications as a table, its pairs, its page or JSON, or only the
// applications that match a text.
#include <cstdio>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "page/application_search.h"
#include "page/config_page.h"
#include "page/page_plan.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/application_table.h"
#include "tools/velmora_cfg/formats/document_json.h"
#include "tools/velmora_cfg/formats/terminal_text.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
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
    for (const char* form : {"--pairs", "--html", "--json", "--find"})
        if (arguments.Has(form)) forms.push_back(form);
    if (forms.size() > 1)
        return UsageError("show", forms[0] + " and " + forms[1] + " exclude each other");
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindPublicKey(arguments, keys)) return kRefused;
    CConfigManager document;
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

}  // namespace velmora_cfg
