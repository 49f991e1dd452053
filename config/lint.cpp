#include "config/lint.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "config/application_survey.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "platform/codepage.h"
#include "platform/utf8_text.h"
#include "rules/path_codec.h"

namespace {
constexpr std::string_view kEmptyFileHash = "0xda39a3ee5e6b4b0d3255bfef95601890afd80709";

// Workstation paths and hash digits compare without regard to the case of the letters.
std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsWellFormedHash(std::string_view value) {
    if (value.size() != 42 || value.substr(0, 2) != "0x") return false;
    for (char c : value.substr(2))
        if (!IsHex(c)) return false;
    return true;
}

// A file-name pattern with "*" and "?" as the workstation matches them, on folded texts.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++, starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// How the first UTF-8 character of text reads in the code page: "\"Ã¼\" for \"ü\"" (in the code
// page's bytes; U+0416 where it lacks the character meant).
std::string Utf8Example(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = platform::DecodeUtf8(text, at, code);
        if (length > 1) {
            const std::string read = "\"" + std::string(text.substr(at, length)) + "\"";
            std::wstring meant;
            platform::AppendWideCharacter(meant, code);
            if (const platform::DocumentEncoding held = platform::WideToDocument(meant))
                return read + " for \"" + held.bytes + "\"";
            char number[16];
            std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
            return read + " for " + number;
        }
        at += length > 0 ? length : 1;
    }
    return "";
}

// One application as the checks need it.
struct Application {
    int32_t number = 0;
    std::string name;
    bool readable = false;  // a rule type the console knows
    CRule rule;
    std::string value;               // the stored rule value
    std::string path;                // path rules: decoded, placeholders in their long form
    std::vector<std::string> lines;  // the command lines a workstation reads

    std::string foldedFolder;  // path rules: up to the last backslash, folded
    std::string foldedFile;    // path rules: the file name or pattern after it, folded

    std::string Folder() const {
        const size_t slash = path.rfind('\\');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
};

// Covering rules are looked for among the recursive rules on the folders above a path; a hostile
// document could put all its rules on one folder, so no path compares with more than this many.
constexpr size_t kMaxCoverCandidates = 64;
// The longest path the rule editor accepts. Longer ones came from elsewhere; they are not looked
// at for covering, so that a huge value cannot make the search take the square of its length.
constexpr size_t kMaxCoverPath = 256;

class Linter {
public:
    explicit Linter(const CConfigManager& document)
        : document_(document), survey_(SurveyApplications(document)) {}

    std::vector<LintFinding> Run() {
        CheckDocument();
        for (int32_t app = 1; app <= survey_.lastApplication; ++app) ReadApplication(app);
        // A count above the pairs still reaches applications numbered that high that have pairs.
        for (const auto& [number, pairs] : survey_.applications)
            if (number > survey_.lastApplication && number <= survey_.count)
                ReadApplication(number);
        for (const Application& app : applications_)
            if (app.readable && app.rule.GetRuleType() == RULE_TYPE_PATH &&
                app.rule.GetRecursive() && !app.path.empty() && app.path.size() <= kMaxCoverPath)
                recursiveRules_[app.foldedFolder].push_back(&app);
        for (const Application& app : applications_) CheckApplication(app);
        return std::move(findings_);
    }

private:
    void Add(const char* id, LintSeverity severity, const Application* app, std::string advice) {
        findings_.push_back({id, severity, app ? app->number : 0, app ? app->name : std::string(),
                             std::move(advice)});
    }

    void CheckDocument() {
        if (!survey_.countReadable || survey_.count < 0)
            Add("bad-application-count", LintSeverity::Error, nullptr,
                "\"Applications\" is missing or not a number of applications, so no application "
                "is read: set it to the number of applications.");
        for (const std::string& key : survey_.unknownHeaderKeys)
            Add("unknown-key", LintSeverity::Note, nullptr,
                "The console never writes the key \"" + key +
                    "\": remove it unless a workstation needs it.");
        for (const auto& [number, pairs] : survey_.applications) {
            if (number >= 1 && number <= survey_.count) continue;
            Add("pair-beyond-count", LintSeverity::Warning, nullptr,
                std::to_string(pairs.pairs) + " pair(s) of application " + std::to_string(number) +
                    " lie outside 1 to \"Applications\" and are read by no workstation: remove "
                    "them, or raise the count if the application was meant to be there.");
        }
    }

    void ReadApplication(int32_t number) {
        Application& app = applications_.emplace_back();
        app.number = number;
        document_.GetAppName(number, app.name);
        document_.GetAppRuleValue(number, app.value);
        app.readable = ReadRuleFromDocument(document_, number, app.rule, CommandLinesToo::No);
        if (app.readable && app.rule.GetRuleType() == RULE_TYPE_PATH) {
            // Read from the document, the path goes back into its code page; should it not, its
            // stored form stands for it.
            const platform::DocumentEncoding path = platform::WideToDocument(app.rule.GetPath());
            app.path = path ? path.bytes : app.value;
            app.foldedFolder = Folded(app.Folder());
            app.foldedFile = Folded(std::string_view(app.path).substr(app.foldedFolder.size()));
        }
        app.lines = survey_.CommandLines(document_, number);
    }

    void CheckApplication(const Application& app) {
        if (app.name.empty())
            Add("empty-name", LintSeverity::Warning, &app,
                "The application has no name, so the page shows nothing to recognise it by: "
                "give it the path of its program.");
        CheckCommandLineCount(app);
        CheckUtf8Text(app);
        if (!app.readable) {
            Add("unknown-rule-type", LintSeverity::Error, &app,
                "The rule type is neither \"hash\" nor \"path\", so the rule elevates nothing and "
                "cannot be edited: delete the application and add it again.");
        } else if (app.rule.GetRuleType() == RULE_TYPE_HASH) {
            CheckHash(app);
        } else {
            CheckPath(app);
        }
        if (const auto found = survey_.applications.find(app.number);
            found != survey_.applications.end())
            for (const std::string& key : found->second.unknownKeys)
                Add("unknown-key", LintSeverity::Note, &app,
                    "The console never writes the key \"" + key +
                        "\": remove it unless a workstation needs it.");
    }

    // A console that wrote the desktop's UTF-8 left texts that workstations read, byte by byte,
    // in their single-byte code page: a path or command line that never matches.
    void CheckUtf8Text(const Application& app) {
        const unsigned codePage = platform::DocumentCodePage();
        if (!platform::IsSingleByteCodePage(codePage)) return;
        std::string source;
        document_.GetAppRuleSource(app.number, source);
        std::vector<std::pair<std::string, const std::string*>> texts = {
            {"name", &app.name}, {"rule value", &app.value}, {"source", &source}};
        for (size_t k = 0; k < app.lines.size(); ++k)
            texts.emplace_back("command line " + std::to_string(k + 1), &app.lines[k]);
        std::vector<std::string> held;
        std::string example;
        for (const auto& [what, text] : texts) {
            if (!platform::HoldsUtf8Sequences(*text)) continue;
            held.push_back(what);
            if (example.empty()) example = Utf8Example(*text);
        }
        if (held.empty()) return;
        std::string which = held[0];
        for (size_t i = 1; i < held.size(); ++i)
            which += (i + 1 == held.size() ? " and " : ", ") + held[i];
        const std::string name = platform::CodePageName(codePage);
        Add("utf8-text", LintSeverity::Warning, &app,
            "The " + which + (held.size() == 1 ? " holds" : " hold") + " UTF-8 (" + example +
                "), which the workstations read in " + name +
                " as the characters shown here: delete the application and add it again with "
                "this console, which writes " +
                name + ".");
    }

    void CheckCommandLineCount(const Application& app) {
        const Pair* countPair = document_.Pairs().findPair(AppKey(app.number, "CommandLines"));
        int32_t stored = 0;
        const bool readable = countPair && countPair->getValueInt(stored);
        const auto found = survey_.applications.find(app.number);
        const size_t present =
            found == survey_.applications.end() ? 0 : found->second.commandLines.size();
        const bool agrees = (countPair ? readable : present == 0) && stored >= 0 &&
                            static_cast<size_t>(stored) == present && app.lines.size() == present;
        if (agrees) return;
        const std::string stated =
            countPair ? "\"" + std::string(countPair->value()) + "\"" : "missing";
        const bool gaps = present > 0 && app.lines.size() != present;
        Add("command-line-count", LintSeverity::Error, &app,
            "\"" + AppKey(app.number, "CommandLines") + "\" is " + stated +
                " but the application holds " + std::to_string(present) + " command line(s)" +
                (gaps ? ", not all numbered from 1 to the count" : "") +
                ", so workstations do not read the lines the page shows: delete the application "
                "and add it again with its command lines.");
    }

    void CheckHash(const Application& app) {
        if (!IsWellFormedHash(app.value)) {
            Add("malformed-hash", LintSeverity::Error, &app,
                "The hash is not \"0x\" and 40 hexadecimal digits, so it matches no program: "
                "take the hash of the program again.");
            return;
        }
        const std::string hash = Folded(app.value);
        if (hash == kEmptyFileHash)
            Add("empty-file-hash", LintSeverity::Error, &app,
                "This is the hash of an empty file, so it elevates any empty file and no real "
                "program: take the hash of the program itself.");
        if (auto [first, isNew] = hashes_.emplace(hash, app.number); !isNew)
            Add("duplicate-hash", LintSeverity::Warning, &app,
                "The same hash as application " + std::to_string(first->second) +
                    ": delete one of the two, keeping the command lines you mean.");
    }

    void CheckPath(const Application& app) {
        const bool recursive = app.rule.GetRecursive();
        const bool ownership = app.rule.GetOwnershipCheck();
        const std::string folded = Folded(app.path);
        if (app.path.empty()) {
            Add("empty-path", LintSeverity::Error, &app,
                "The path rule has no path: delete the application.");
            return;
        }
        const platform::DocumentEncoding encoded =
            platform::WideToDocument(EncodeRulePath(app.rule.GetPath(), ownership, recursive));
        const std::string stored = Folded(encoded ? encoded.bytes : app.value);
        if (auto [first, isNew] = paths_.emplace(stored, app.number); !isNew)
            Add("duplicate-path", LintSeverity::Warning, &app,
                "The same path with the same options as application " +
                    std::to_string(first->second) +
                    ": delete one of the two, keeping the command lines you mean.");
        if (recursive && IsBroadFolder(app.Folder()))
            Add("recursive-broad-folder", LintSeverity::Error, &app,
                "A recursive rule on " + app.Folder() +
                    " elevates matching programs anywhere below it: name the program's own "
                    "folder instead.");
        if (!ownership && IsUserWritable(folded))
            Add("writable-folder-without-ownership", LintSeverity::Error, &app,
                "Users can write to this folder, so anyone can put a program there and have it "
                "elevated: turn on the ownership check or move the program to a protected "
                "folder.");
        if (const Application* cover = CoveringRule(app))
            Add("covered-by-recursive", LintSeverity::Note, &app,
                "Recursive application " + std::to_string(cover->number) +
                    " already covers this path: delete this application.");
    }

    static bool IsBroadFolder(const std::string& folder) {
        const std::string bare = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
        if (bare.empty()) return !folder.empty();  // the root of the current drive
        const bool driveRoot =
            bare.size() == 2 && bare[1] == ':' &&
            ((bare[0] >= 'A' && bare[0] <= 'Z') || (bare[0] >= 'a' && bare[0] <= 'z'));
        return driveRoot || bare == "%SystemDrive%" || bare == "%SystemRoot%" ||
               bare == "%ProgramFiles%";
    }

    static bool IsUserWritable(const std::string& folded) {
        for (std::string_view folder : {"\\users\\", "\\programdata\\", "\\temp\\"})
            if (folded.find(folder) != std::string::npos) return true;
        return false;
    }

    // A recursive rule that elevates everything this one does: its folder holds this path, its
    // file name pattern matches, it asks no ownership check this one skips, and it allows every
    // command line this one does.
    const Application* CoveringRule(const Application& app) const {
        if (app.path.size() > kMaxCoverPath) return nullptr;
        size_t candidates = 0;
        for (size_t end = app.foldedFolder.find('\\'); end != std::string::npos;
             end = app.foldedFolder.find('\\', end + 1)) {
            const auto folder =
                recursiveRules_.find(std::string_view(app.foldedFolder).substr(0, end + 1));
            if (folder == recursiveRules_.end()) continue;
            for (const Application* other : folder->second) {
                if (++candidates > kMaxCoverCandidates) return nullptr;
                if (other != &app && Covers(*other, app)) return other;
            }
        }
        return nullptr;
    }

    static bool Covers(const Application& cover, const Application& app) {
        if (!MatchesPattern(cover.foldedFile, app.foldedFile)) return false;
        if (cover.rule.GetOwnershipCheck() && !app.rule.GetOwnershipCheck()) return false;
        if (!cover.lines.empty() && cover.lines != app.lines) return false;
        // The same recursive rule twice is a duplicate, already reported as one.
        const bool samePath =
            cover.foldedFolder == app.foldedFolder && cover.foldedFile == app.foldedFile;
        return !(samePath && app.rule.GetRecursive());
    }

    const CConfigManager& document_;
    ApplicationSurvey survey_;
    std::deque<Application> applications_;  // a rule record is never copied or moved
    // The recursive path rules, by folded folder: the rules that may cover others.
    std::map<std::string, std::vector<const Application*>, std::less<>> recursiveRules_;
    std::map<std::string, int32_t> hashes_;
    std::map<std::string, int32_t> paths_;
    std::vector<LintFinding> findings_;
};
}  // namespace

const char* SeverityWord(LintSeverity severity) {
    switch (severity) {
        case LintSeverity::Error:
            return "error";
        case LintSeverity::Warning:
            return "warning";
        case LintSeverity::Note:
            return "note";
    }
    return "error";
}

std::vector<LintFinding> LintDocument(const CConfigManager& document) {
    return Linter(document).Run();
}
