// Commands that write a configuration file: new, add-hash, add-path, delete, sign.
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>

#include "config/config_manager.h"
#include "config/rule.h"
#include "platform/locale_text.h"
#include "platform/resources.h"
#include "rules/path_check.h"
#include "tools/velmora_cfg/add_hashes_command.h"
#include "tools/velmora_cfg/commands.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/new_file.h"
#include "tools/velmora_cfg/rule_input.h"
#include "tools/velmora_cfg/rule_path_operand.h"

namespace velmora_cfg {

namespace {
constexpr char kNotChanged[] = "; the file was not changed";

// Loads and verifies the file, applies edit, and saves it signed. The file is written only
// when every step before succeeded; edit says why when it refuses.
int EditFile(const Arguments& arguments, const std::function<bool(CConfigManager&)>& edit) {
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindSigningKeys(arguments, keys)) return kRefused;
    CConfigManager document;
    if (!LoadVerified(document, path, keys, kNotChanged)) return kRefused;
    if (!MaySignAgain(document, path, keys)) return kRefused;
    if (!edit(document)) return kRefused;
    return SaveSigned(document, path, keys) ? kDone : kRefused;
}

// The allowed command lines, held as the console's list holds them: at most 512 characters
// each, sorted ignoring case, equal ones in the order given.
int TakeCommandLines(const char* command, const Arguments& arguments, CRule& rule) {
    std::vector<std::wstring> lines;
    for (const std::string& text : arguments.Values("--command-line")) {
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
        if (refusal.ends_with(L'.')) refusal.pop_back();  // the sentence goes on
        Complain(arguments.Operand(0), platform::WideToLocale(refusal) + kNotChanged);
        return false;
    });
}

// An application number: decimal digits only, 1 to the largest count a file can hold.
bool ParseApplicationNumber(const std::string& text, int32_t& number) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 1;
}
}  // namespace

int RunNew(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindSigningKeys(arguments, keys)) return kRefused;
    const bool reserved = !arguments.Has("--force");
    if (reserved && !ReserveNewFile(path)) return kRefused;
    CConfigManager document;
    document.InitNewDocument();
    if (SaveSigned(document, path, keys)) return kDone;
    if (reserved) ReleaseNewFile(path);  // still the empty file claimed above: the save is atomic
    return kRefused;
}

int RunAddHash(const Arguments& arguments) {
    if (IsAddHashBatch(arguments)) return RunAddHashes(arguments);
    const std::string& file = arguments.Operand(0);
    // The rule names its executable by full path, as the console's file dialog gives it.
    const std::string executable = std::filesystem::absolute(arguments.Operand(1)).string();
    CRule rule;
    rule.SetRuleType(RULE_TYPE_HASH);
    if (const int taken = TakeCommandLines("add-hash", arguments, rule); taken != kDone)
        return taken;
    if (!rule.ComputeHash(platform::LocaleToWide(executable))) {
        Complain(executable, "could not calculate the file hash: the file cannot be read: " +
                                 rule.HashProblem() + "; " + file + " was not changed");
        return kRefused;
    }
    rule.SetSource(platform::LocaleToWide(executable));
    return AppendRule(arguments, rule);
}

int RunAddPath(const Arguments& arguments) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    if (const int taken = TakeCommandLines("add-path", arguments, rule); taken != kDone)
        return taken;
    std::wstring path;
    if (const int taken = TakeRulePath(arguments, path); taken != kDone) return taken;
    if (!TakeCheckedPath(path, arguments.Has("--ownership-check"), arguments.Has("--recursive"),
                         arguments.Has("--yes"), arguments.Operand(0), rule)) {
        Complain(arguments.Operand(0), "the path rule was refused; the file was not changed");
        return kRefused;
    }
    return AppendRule(arguments, rule);
}

int RunDelete(const Arguments& arguments) {
    int32_t app = 0;
    if (!ParseApplicationNumber(arguments.Operand(1), app))
        return UsageError("delete", "N must be an application number (1, 2, ...), not '" +
                                        arguments.Operand(1) + "'");
    return EditFile(arguments, [&](CConfigManager& document) {
        if (document.DeleteApplication(app)) return true;
        Complain(arguments.Operand(0), "has no application " + std::to_string(app) + " (it has " +
                                           std::to_string(document.GetApplicationCount()) + ")" +
                                           kNotChanged);
        return false;
    });
}

int RunSign(const Arguments& arguments) {
    return EditFile(arguments, [](CConfigManager&) { return true; });
}

}  // namespace velmora_cfg
