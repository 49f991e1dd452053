// import: a configuration built or extended from a list of applications, for policy kept as
// code. Every entry passes the console's checks, the result passes lint, and only then is the
// file written, once and signed; one refusal and nothing is written.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/app_key.h"
#include "config/config_manager.h"
#include "config/document_diff.h"
#include "config/lint.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/locale_text.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/import_list.h"
#include "tools/velmora_cfg/formats/lint_report.h"
#include "tools/velmora_cfg/keys_in_use.h"
#include "tools/velmora_cfg/new_file.h"
#include "tools/velmora_cfg/rule_input.h"

namespace velmora_cfg {

namespace {
constexpr char kNothingWritten[] = "; nothing was written";
// Far more than a list for the largest configuration file (16 MiB) needs.
constexpr size_t kMaxListSize = 64u << 20;

bool ReadList(const std::string& path, std::vector<ImportEntry>& entries) {
    std::string text;
    const platform::ReadResult read = platform::ReadRegularFile(path, kMaxListSize, text);
    switch (read.status) {
        case platform::ReadStatus::Ok:
            break;
        case platform::ReadStatus::CannotOpen:
            Complain(path, "the list cannot be read: " + read.reason + kNothingWritten);
            return false;
        case platform::ReadStatus::ShortRead:
            Complain(path, "the list could not be read whole: " + read.reason + kNothingWritten);
            return false;
        case platform::ReadStatus::Empty:
            Complain(path, std::string("the list is empty") + kNothingWritten);
            return false;
        case platform::ReadStatus::TooLarge:
            Complain(path, "the list is too large (at most " + std::to_string(kMaxListSize) +
                               " bytes)" + kNothingWritten);
            return false;
    }
    std::string problem;
    if (ReadImportList(text, entries, problem)) return true;
    Complain(path, problem + kNothingWritten);
    return false;
}

// Without --to, the list's own name with .cfg: a signed file never goes to standard output,
// where a pipe could cut it short unnoticed.
std::string TargetPath(const Arguments& arguments) {
    if (const std::optional<std::string> to = arguments.Value("--to")) return *to;
    return std::filesystem::path(arguments.Operand(0)).replace_extension(".cfg").string();
}

std::string Narrow(const std::optional<std::wstring>& text) {
    return text ? platform::WideToLocale(*text) : std::string();
}

class EntryImport {
public:
    EntryImport(const std::string& listPath, const ImportEntry& entry, bool answerYes)
        : listPath_(listPath), entry_(entry), answerYes_(answerYes) {}

    // The rule the entry describes, through the same checks as the rule editor; false with
    // problem saying why not.
    bool BuildRule(CRule& rule, std::string& problem) {
        if (!entry_.type) return Refuse(problem, "\"type\" is missing (hash or path)");
        const RuleType type = RuleTypeOfWord(Narrow(entry_.type));
        rule.SetRuleType(type);
        if (type == RULE_TYPE_NONE)
            return Refuse(problem,
                          "\"type\" must be hash or path, not \"" + Narrow(entry_.type) + "\"");
        for (const std::wstring& line : entry_.commandLines)
            if (line.empty()) return Refuse(problem, "a command line is empty");
        if (const std::optional<std::string> tooLong = CommandLinesProblem(entry_.commandLines))
            return Refuse(problem, *tooLong);
        AddSortedCommandLines(entry_.commandLines, rule);
        return type == RULE_TYPE_PATH ? BuildPathRule(rule, problem) : BuildHashRule(rule, problem);
    }

private:
    static bool Refuse(std::string& problem, std::string why) {
        problem = std::move(why);
        return false;
    }

    // An application's name is made from its rule, as the console makes it; a list that says
    // otherwise would lose its name silently.
    bool NameAgrees(const std::wstring& made, std::string& problem) const {
        if (!entry_.name || *entry_.name == made) return true;
        return Refuse(problem, "\"name\" must be the rule's " +
                                   std::string(entry_.path ? "path" : "source") + " (\"" +
                                   platform::WideToLocale(made) +
                                   "\"), as the console names an application by its rule");
    }

    bool BuildPathRule(CRule& rule, std::string& problem) {
        if (entry_.hash || entry_.executable || entry_.source)
            return Refuse(problem, "a path rule takes no \"hash\", \"executable\" or \"source\"");
        if (!entry_.path || entry_.path->empty())
            return Refuse(problem, "a path rule needs \"path\"");
        if (!TakeCheckedPath(*entry_.path, entry_.ownershipCheck, entry_.recursive, answerYes_,
                             listPath_ + ": " + entry_.where, rule))
            return Refuse(problem, "the path rule was refused");
        return NameAgrees(rule.GetPath(), problem);
    }

    bool BuildHashRule(CRule& rule, std::string& problem) {
        if (entry_.path) return Refuse(problem, "a hash rule takes no \"path\"");
        if (entry_.ownershipCheck || entry_.recursive)
            return Refuse(problem, "\"ownership_check\" and \"recursive\" are for path rules");
        if (entry_.hash.has_value() == entry_.executable.has_value())
            return Refuse(problem, "a hash rule needs either \"hash\" or \"executable\"");
        return entry_.executable ? HashExecutable(rule, problem) : TakeHash(rule, problem);
    }

    bool HashExecutable(CRule& rule, std::string& problem) {
        if (entry_.source)
            return Refuse(problem,
                          "\"source\" goes with \"hash\"; with \"executable\" the "
                          "executable's full path is the source");
        // The rule names its executable by full path, as the console's file dialog gives it.
        const std::wstring executable =
            platform::LocaleToWide(std::filesystem::absolute(Narrow(entry_.executable)).string());
        if (!rule.ComputeHash(executable))
            return Refuse(problem, "could not calculate the file hash of " +
                                       platform::WideToLocale(executable) +
                                       ": the file cannot be read: " + rule.HashProblem());
        rule.SetSource(executable);
        return NameAgrees(executable, problem);
    }

    bool TakeHash(CRule& rule, std::string& problem) {
        const std::string hash = Narrow(entry_.hash);
        const bool wellFormed =
            hash.size() == 42 && hash[0] == '0' && hash[1] == 'x' &&
            hash.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
        if (!wellFormed)
            return Refuse(problem,
                          "\"hash\" must be 0x and 40 hexadecimal digits, not \"" + hash + "\"");
        if (!entry_.source || entry_.source->empty())
            return Refuse(problem,
                          "a hash rule with \"hash\" needs \"source\", the full path "
                          "of the file it was taken from");
        rule.SetHashText(hash);
        rule.SetSource(*entry_.source);
        return NameAgrees(*entry_.source, problem);
    }

    const std::string& listPath_;
    const ImportEntry& entry_;
    bool answerYes_;
};

struct EntryCounts {
    size_t added = 0;
    size_t skipped = 0;  // the document held the same application already
};

// The rule's application as the document would hold it, read as diff reads applications, with
// the identity diff matches it by.
std::pair<std::string, DiffApplication> AsStored(const CRule& rule) {
    CConfigManager alone;
    alone.AddApplication(rule);
    std::map<std::string, DiffApplication> read = ApplicationsByRule(alone);
    if (read.empty()) return {};
    return {read.begin()->first, std::move(read.begin()->second)};
}

// Adds the entries in order. An entry whose rule the document holds already (from its file, or
// from an entry before it) with the same name and command lines is skipped, so a list imported
// twice adds nothing the second time; with another name or other command lines it is refused,
// since skipping it would drop what the list says.
bool AddEntries(CConfigManager& document, const std::string& listPath,
                const std::vector<ImportEntry>& entries, bool answerYes, EntryCounts& counts) {
    std::map<std::string, DiffApplication> present = ApplicationsByRule(document);
    for (const ImportEntry& entry : entries) {
        CRule rule;
        std::string problem;
        std::wstring refusal;
        if (!EntryImport(listPath, entry, answerYes).BuildRule(rule, problem)) {
            Complain(listPath, entry.where + ": " + problem + kNothingWritten);
            return false;
        }
        auto [identity, stored] = AsStored(rule);
        if (const auto held = present.find(identity); !identity.empty() && held != present.end()) {
            if (held->second.name == stored.name &&
                held->second.commandLines == stored.commandLines) {
                ++counts.skipped;
                continue;
            }
            Complain(listPath, entry.where + ": the same rule is application " +
                                   std::to_string(held->second.number) +
                                   " already, with another name or other command lines "
                                   "(--replace makes the file hold the list's)" +
                                   kNothingWritten);
            return false;
        }
        if (!document.AddApplication(rule, &refusal)) {
            if (refusal.ends_with(L'.')) refusal.pop_back();  // the sentence goes on
            Complain(listPath,
                     entry.where + ": " + platform::WideToLocale(refusal) + kNothingWritten);
            return false;
        }
        stored.number = document.GetApplicationCount();
        present.emplace(std::move(identity), std::move(stored));
        ++counts.added;
    }
    return true;
}

// A fresh document with document's header (the pairs of no application) and no application:
// what --replace fills with the list.
void KeepOnlyTheHeader(const CConfigManager& document, CConfigManager& fresh) {
    document.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        if (!IsApplicationKey(pair.key())) fresh.Pairs().addPair(pair.key(), pair.value());
    });
    fresh.SetApplicationCount(0);
}

// Errors refuse the import; warnings are told and let through, as `lint` without --strict.
bool PassesLint(const CConfigManager& document, const std::string& listPath,
                const std::string& target) {
    size_t errors = 0;
    for (const LintFinding& finding : LintDocument(document)) {
        if (finding.severity == LintSeverity::Note) continue;
        if (finding.severity == LintSeverity::Error) ++errors;
        std::fprintf(stderr, "%s\n", FindingLine(target, finding).c_str());
    }
    if (errors == 0) return true;
    Complain(listPath, "the import was refused: lint finds " + std::to_string(errors) +
                           " error(s) in the result (above)" + kNothingWritten);
    return false;
}

bool SaveNewFile(CConfigManager& document, const std::string& target, const KeysInUse& keys) {
    if (!ReserveNewFile(target)) return false;
    if (SaveSigned(document, target, keys)) return true;
    ReleaseNewFile(target);  // still the empty file claimed above: the save is atomic
    return false;
}
}  // namespace

int RunImport(const Arguments& arguments) {
    const std::string& listPath = arguments.Operand(0);
    const std::string target = TargetPath(arguments);
    if (std::filesystem::path(target) == std::filesystem::path(listPath))
        return UsageError("import",
                          "the list would be replaced by the configuration: give "
                          "--to FILE.cfg");
    std::vector<ImportEntry> entries;
    if (!ReadList(listPath, entries)) return kRefused;
    KeysInUse keys;
    if (!FindSigningKeys(arguments, keys)) return kRefused;

    CConfigManager existing;
    std::error_code error;
    const bool extending = std::filesystem::exists(std::filesystem::symlink_status(target, error));
    // An existing file is edited as every edit does it: no other edit reads or writes it until
    // this one's save is in place.
    platform::EditLock lock;
    if (extending) {
        lock = platform::EditLock::Take(target);
        if (!LoadVerified(existing, target, keys, "; the file was not changed")) return kRefused;
    } else {
        existing.InitNewDocument();
    }
    const bool replacing = arguments.Has("--replace");
    CConfigManager replacement;
    if (replacing) KeepOnlyTheHeader(existing, replacement);
    CConfigManager& document = replacing ? replacement : existing;
    EntryCounts counts;
    if (!AddEntries(document, listPath, entries, arguments.Has("--yes"), counts)) return kRefused;

    // A file signed with the default key moves to the administrator's when that key is at hand.
    const bool signAgain = extending && existing.IsSignedWithDefaultKey() && keys.privateKeyFound;
    const DocumentDiff changes = replacing ? DiffDocuments(existing, replacement) : DocumentDiff{};
    if (extending && !signAgain && (replacing ? changes.Same() : counts.added == 0)) {
        std::printf("%s: nothing to change: %s holds the %zu application(s) of %s already\n",
                    target.c_str(), target.c_str(), counts.added + counts.skipped,
                    listPath.c_str());
        return std::fflush(stdout) == 0 ? kDone : kRefused;
    }
    if (!PassesLint(document, listPath, target)) return kRefused;
    if (extending && !MaySignAgain(existing, target, keys)) return kRefused;
    const bool saved =
        extending ? SaveSigned(document, target, keys) : SaveNewFile(document, target, keys);
    if (!saved) return kRefused;
    if (replacing)
        std::printf("%s: holds the %zu application(s) of %s: %zu added, %zu removed, %zu changed\n",
                    target.c_str(), counts.added, listPath.c_str(), changes.added.size(),
                    changes.removed.size(), changes.changed.size());
    else
        std::printf("%s: %zu application(s) imported from %s, %zu skipped: already there\n",
                    target.c_str(), counts.added, listPath.c_str(), counts.skipped);
    return kDone;
}

}  // namespace velmora_cfg
