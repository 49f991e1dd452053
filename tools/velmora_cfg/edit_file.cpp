/*
 * Runs the load, verify, edit and save sequence that editing commands share, plus two helpers that
 * build and append a rule. EditFile finds the signing keys, takes the edit lock on the path, loads
 * and verifies the file, checks it may be signed again, applies the caller's edit and saves it
 * signed. Any step that refuses returns kRefused before the save, so the file is written only as
 * the last step. TakeCommandLines converts and checks the --command-line values before they reach
 * the rule, and AppendRule hands EditFile an edit that adds the rule as an application.
 */
#include "tools/velmora_cfg/edit_file.h"

#include <optional>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/file_lock.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/rule_input.h"

namespace velmora_cfg {

int EditFile(const Arguments& arguments, const std::function<bool(CConfigManager&)>& edit) {
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    // The keys are looked up before the lock is taken, so a command refused for its keys never
    // waits on another edit.
    if (!FindSigningKeys(arguments, keys)) return kRefused;
    // Held from before the read until the save is in place: an edit that runs meanwhile waits,
    // then reads this one's result.
    const platform::EditLock lock = platform::EditLock::Take(path);
    CConfigManager document;
    if (!LoadVerified(document, path, keys, kNotChanged)) return kRefused;
    if (!MaySignAgain(document, path, keys)) return kRefused;
    if (!edit(document)) return kRefused;
    return SaveSigned(document, path, keys) ? kDone : kRefused;
}

int TakeCommandLines(const char* command, const Arguments& arguments, CRule& rule) {
    std::vector<std::wstring> lines;
    for (const std::string& text : arguments.Values("--command-line")) {
        // An empty value is a usage error, not an empty command line, and it stops before any line
        // is checked.
        if (text.empty()) return UsageError(command, "--command-line needs a text");
        lines.push_back(platform::LocaleToWide(text));
    }
    if (const std::optional<std::string> problem = CommandLinesProblem(lines)) {
        Complain(arguments.Operand(0), *problem + kNotChanged);
        return kRefused;
    }
    AddSortedCommandLines(std::move(lines), rule);
    return kDone;
}

int AppendRule(const Arguments& arguments, const CRule& rule) {
    return EditFile(arguments, [&](CConfigManager& document) {
        std::wstring refusal;
        if (document.AddApplication(rule, &refusal)) return true;
        // The console's refusal ends as a sentence, so its full stop is dropped to let kNotChanged
        // continue it: "text." is shown as "text; the file was not changed".
        if (refusal.ends_with(L'.')) refusal.pop_back();  // the sentence goes on
        Complain(arguments.Operand(0), platform::WideToLocale(refusal) + kNotChanged);
        return false;
    });
}

}  // namespace velmora_cfg
