// add-hash: a hash rule for an executable; with several executables or a folder, one hash rule
// per new hash and one signed save.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "config/config_manager.h"
#include "config/hash_rule_batch.h"
#include "config/rule.h"
#include "platform/file_lock.h"
#include "platform/locale_text.h"
#include "rules/batch_hash.h"
#include "rules/executable_listing.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/edit_file.h"

namespace velmora_cfg {

namespace {
std::string Narrow(const std::wstring& text) { return platform::WideToLocale(text); }

// The executables named, then those found under each folder, as full paths: the rule stores the
// path as the console's file dialog gives it. Entries that could not be listed are said here.
std::vector<std::wstring> ChosenExecutables(const Arguments& arguments, size_t& unlisted) {
    std::vector<std::wstring> files;
    const std::vector<std::string>& operands = arguments.Operands();
    for (size_t i = 1; i < operands.size(); ++i)
        files.push_back(platform::LocaleToWide(std::filesystem::absolute(operands[i]).string()));
    const std::optional<std::string> extText = arguments.Value("--ext");
    const ExtensionList extensions = extText ? ParseExtensionList(platform::LocaleToWide(*extText))
                                             : DefaultExecutableExtensions();
    for (const std::string& folder : arguments.Values("--recursive")) {
        const std::string full = std::filesystem::absolute(folder).string();
        ExecutableListing listing = ListExecutables(platform::LocaleToWide(full), extensions);
        for (const ExecutableListing::Problem& problem : listing.problems)
            Complain(Narrow(problem.path), "cannot be listed: " + problem.reason);
        unlisted += listing.problems.size();
        files.insert(files.end(), listing.files.begin(), listing.files.end());
    }
    return files;
}

void SayOutcome(const HashRuleAddition& file) {
    const std::string path = Narrow(file.path);
    switch (file.result) {
        case HashRuleAddition::Added:
            std::printf("%s: added as application %d\n", path.c_str(), file.application);
            break;
        case HashRuleAddition::Skipped:
            std::printf("%s: skipped: the same hash is application %d\n", path.c_str(),
                        file.application);
            break;
        case HashRuleAddition::Unreadable:
            Complain(path,
                     "could not calculate the file hash: the file cannot be read: " + file.problem);
            break;
        case HashRuleAddition::Refused: {
            std::wstring refusal = file.refusal;
            if (refusal.ends_with(L'.')) refusal.pop_back();
            Complain(path, Narrow(refusal));
            break;
        }
        case HashRuleAddition::Cancelled:
            break;
    }
}

// Whether add-hash was given anything but the one-file form FILE EXE, which keeps its own road.
bool IsAddHashBatch(const Arguments& arguments) {
    return arguments.Operands().size() != 2 || arguments.Has("--recursive") ||
           arguments.Has("--ext");
}

// Adds a hash rule for each executable named and each found under --recursive DIR (ending with
// one of --ext, .exe by default), skipping hashes already present, and saves the file once.
// All or nothing, as every edit of the tool: a file that could not be read or added leaves the
// configuration unchanged, so that the administrator mends it and runs the same command again
// (what was added before is then skipped). Nothing new to add writes nothing either.
int RunAddHashes(const Arguments& arguments) {
    if (arguments.Operands().size() < 2 && !arguments.Has("--recursive"))
        return UsageError("add-hash", "expects FILE EXE... or --recursive DIR");
    if (arguments.Has("--ext") && !arguments.Has("--recursive"))
        return UsageError("add-hash", "--ext chooses the files of --recursive DIR");
    if (arguments.Has("--command-line"))
        return UsageError("add-hash", "--command-line is for a single EXE");

    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    if (!FindSigningKeys(arguments, keys)) return kRefused;
    // As every edit: no other edit reads or writes the file until this one's save is in place.
    const platform::EditLock lock = platform::EditLock::Take(path);
    CConfigManager document;
    if (!LoadVerified(document, path, keys, "; the file was not changed")) return kRefused;
    if (!MaySignAgain(document, path, keys)) return kRefused;

    size_t unlisted = 0;
    const std::vector<std::wstring> files = ChosenExecutables(arguments, unlisted);
    BatchHashProgress progress;
    const HashRuleBatch batch = AddHashRules(document, HashFiles(files, progress));
    for (const HashRuleAddition& file : batch.files) SayOutcome(file);

    const size_t failed = batch.failed + unlisted;
    if (failed > 0) {
        Complain(path, std::to_string(failed) + " of the files could not be added (" +
                           std::to_string(batch.added) + " could); the file was not changed");
        return kRefused;
    }
    if (batch.added == 0) {
        std::printf("%s: nothing new to add; the file was not changed\n", path.c_str());
        return kDone;
    }
    return SaveSigned(document, path, keys) ? kDone : kRefused;
}

}  // namespace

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

}  // namespace velmora_cfg
