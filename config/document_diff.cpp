#include "config/document_diff.h"

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <unordered_map>

#include "config/app_key.h"
#include "config/application_survey.h"
#include "config/config_manager.h"
#include "config/key_index.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "platform/codepage.h"
#include "rules/path_codec.h"

namespace {
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// What identifies a rule on a workstation: the same rule stored with its markers in another
// order, or a hash with capital digits, is the same rule. read.type is "hash" or "path" for the
// known types, whatever their case in the file.
std::string RuleIdentity(const DiffApplication& read) {
    if (read.type == "hash") return "hash\n" + LowerAscii(read.value);
    if (read.type != "path") return "?" + read.type + "\n" + read.value;
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetEncodedPath(platform::DocumentToWide(read.value));
    rule.DecodePath();
    // Read from the document, the path goes back into its code page; should it not, its stored
    // form identifies it.
    const platform::DocumentEncoding stored = platform::WideToDocument(
        EncodeRulePath(rule.GetPath(), rule.GetOwnershipCheck(), rule.GetRecursive()));
    return "path\n" + (stored ? stored.bytes : read.value);
}

// The applications of one identity, in document order, and how many of them the other document
// has matched so far.
struct SameRule {
    std::vector<size_t> indices;
    size_t matched = 0;
};

struct ReadDocument {
    std::vector<DiffApplication> applications;
    std::vector<std::string> identities;  // of each application
    std::unordered_map<std::string, SameRule> byRule;
};

ReadDocument ReadApplications(const CConfigManager& document) {
    const ApplicationSurvey survey = SurveyApplications(document);
    ReadDocument read;
    const size_t count = static_cast<size_t>(std::max(survey.lastApplication, 0));
    read.applications.reserve(count);
    read.identities.reserve(count);
    read.byRule.reserve(count);
    for (int32_t app = 1; app <= survey.lastApplication; ++app) {
        DiffApplication& application = read.applications.emplace_back();
        application.number = app;
        std::string type;
        if (document.GetAppRuleType(type, app)) {
            const int32_t known = RuleTypeOfWord(type);
            application.type = known == RULE_TYPE_HASH   ? "hash"
                               : known == RULE_TYPE_PATH ? "path"
                                                         : type;
        }
        document.GetAppRuleValue(app, application.value);
        document.GetAppName(app, application.name);
        application.commandLines = survey.CommandLines(document, app);
        read.identities.push_back(RuleIdentity(application));
        read.byRule[read.identities.back()].indices.push_back(read.applications.size() - 1);
    }
    return read;
}

std::vector<HeaderChange> HeaderChanges(const CConfigManager& before, const CConfigManager& after) {
    std::vector<HeaderChange> changes;
    before.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        if (IsApplicationKey(pair.key())) return;
        const Pair* other = after.Pairs().findPair(pair.key());
        if (other && other->value() == pair.value()) return;
        HeaderChange& change = changes.emplace_back();
        change.key = pair.key();
        change.before = std::string(pair.value());
        if (other) change.after = std::string(other->value());
    });
    after.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        if (IsApplicationKey(pair.key()) || before.Pairs().findPair(pair.key())) return;
        changes.push_back({std::string(pair.key()), std::nullopt, std::string(pair.value())});
    });
    return changes;
}
}  // namespace

std::map<std::string, DiffApplication> ApplicationsByRule(const CConfigManager& document) {
    ReadDocument read = ReadApplications(document);
    std::map<std::string, DiffApplication> byRule;
    for (size_t i = 0; i < read.applications.size(); ++i)
        byRule.emplace(std::move(read.identities[i]), std::move(read.applications[i]));
    return byRule;
}

DocumentDiff DiffDocuments(const CConfigManager& before, const CConfigManager& after) {
    // Two documents are read side by side, each on a processor of its own: their pairs share
    // nothing. One document read twice is read once at a time, since reading a pair's number
    // keeps it in the pair.
    std::future<ReadDocument> reading;
    if (&before != &after)
        reading = std::async(std::launch::async, ReadApplications, std::cref(before));
    const ReadDocument now = ReadApplications(after);
    ReadDocument old = reading.valid() ? reading.get() : ReadApplications(before);
    DocumentDiff diff;
    std::vector<bool> matched(old.applications.size(), false);
    for (size_t i = 0; i < now.applications.size(); ++i) {
        const DiffApplication& application = now.applications[i];
        const auto candidates = old.byRule.find(now.identities[i]);
        if (candidates == old.byRule.end() ||
            candidates->second.matched == candidates->second.indices.size()) {
            diff.added.push_back(application);
            continue;
        }
        const size_t first = candidates->second.indices[candidates->second.matched++];
        const DiffApplication& previous = old.applications[first];
        matched[first] = true;
        ChangedApplication change{previous, application, previous.name != application.name,
                                  previous.commandLines != application.commandLines};
        if (change.nameChanged || change.commandLinesChanged)
            diff.changed.push_back(std::move(change));
    }
    for (size_t i = 0; i < old.applications.size(); ++i)
        if (!matched[i]) diff.removed.push_back(old.applications[i]);
    diff.header = HeaderChanges(before, after);
    return diff;
}

DocumentDiff DiffDocuments(const CConfigManager& before, const DocumentSigner& beforeSigner,
                           const CConfigManager& after, const DocumentSigner& afterSigner) {
    DocumentDiff diff = DiffDocuments(before, after);
    if (beforeSigner != afterSigner) diff.signer = SignerChange{beforeSigner, afterSigner};
    return diff;
}
