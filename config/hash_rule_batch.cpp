/*
 * Turns hashed files into hash rules and adds them through a caller's add function, skipping any
 * hash the document or an earlier file already holds. HashesInDocument seeds a map from hash text,
 * folded to lower case, to the first application holding it. AddOne reserves each new hash in that
 * map before adding and releases it when the add is refused. AddHashRules keeps one result per
 * file and tallies the totals from those results. HashRulesBySource reads the same applications,
 * keyed by wide source path, without changing the document.
 */
#include "config/hash_rule_batch.h"

#include <unordered_map>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "platform/ascii_case.h"
#include "platform/codepage.h"
#include "platform/hex.h"

namespace {
std::string FoldedHash(std::string text) {
    for (char& c : text) c = platform::AsciiLower(c);
    return text;
}

bool IsHashRule(const CConfigManager& document, int32_t app) {
    std::string type;
    return document.GetAppRuleType(type, app) && RuleTypeOfWord(type) == RULE_TYPE_HASH;
}

// The applications a reader visits: the stored count, never more than the document has pairs.
int32_t LastApplication(CConfigManager& document) {
    return document.BoundedByPairs(document.GetApplicationCount());
}

// Hash texts, folded to lower case, with the first application that holds each.
std::unordered_map<std::string, int32_t> HashesInDocument(CConfigManager& document) {
    std::unordered_map<std::string, int32_t> hashes;
    const int32_t last = LastApplication(document);
    for (int32_t app = 1; app <= last; ++app) {
        std::string value;
        // emplace keeps the earlier application when two rules hold the same hash, so the map
        // names the first.
        if (IsHashRule(document, app) && document.GetAppRuleValue(app, value))
            hashes.emplace(FoldedHash(std::move(value)), app);
    }
    return hashes;
}

void AddOne(CConfigManager& document, const FileHashResult& file, const AddApplicationFunction& add,
            std::unordered_map<std::string, int32_t>& hashes, HashRuleAddition& addition) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_HASH);
    rule.SetHashText("0x" + platform::HexText(file.digest.data(), file.digest.size()));
    rule.SetSource(file.path);
    // Reserving the hash before the add makes a later file with the same digest Skipped: two equal
    // digests give Added as application N, then Skipped naming N.
    const auto [known, isNew] = hashes.emplace(rule.GetHashText(), 0);
    if (!isNew) {
        addition.result = HashRuleAddition::Skipped;
        addition.application = known->second;
        return;
    }
    if (!add(rule, &addition.refusal)) {
        // A refused rule must not hold its hash, or a later file with the same digest would be
        // skipped against an application that was never added.
        hashes.erase(known);
        addition.result = HashRuleAddition::Refused;
        return;
    }
    addition.result = HashRuleAddition::Added;
    // The new rule is taken as the last application, so its number is the count after the add.
    addition.application = document.GetApplicationCount();
    known->second = addition.application;
}
}  // namespace

HashRuleBatch AddHashRules(CConfigManager& document, const std::vector<FileHashResult>& hashed) {
    // This add goes straight to the document, so the history records nothing.
    return AddHashRules(document, hashed, [&document](const CRule& rule, std::wstring* refusal) {
        return document.AddApplication(rule, refusal);
    });
}

HashRuleBatch AddHashRules(CConfigManager& document, const std::vector<FileHashResult>& hashed,
                           const AddApplicationFunction& add) {
    HashRuleBatch batch;
    std::unordered_map<std::string, int32_t> hashes = HashesInDocument(document);
    for (const FileHashResult& file : hashed) {
        HashRuleAddition& addition = batch.files.emplace_back();
        addition.path = file.path;
        // A file that is neither Failed nor ok() keeps the default Cancelled result and counts in
        // no total.
        if (file.status == FileHashResult::Failed) {
            addition.result = HashRuleAddition::Unreadable;
            addition.problem = file.reason;
        } else if (file.ok()) {
            AddOne(document, file, add, hashes, addition);
        }
        // Each comparison adds 0 or 1, so every file counts in at most one total.
        batch.added += addition.result == HashRuleAddition::Added;
        batch.skipped += addition.result == HashRuleAddition::Skipped;
        batch.failed += addition.result == HashRuleAddition::Unreadable ||
                        addition.result == HashRuleAddition::Refused;
    }
    return batch;
}

std::map<std::wstring, int32_t> HashRulesBySource(const CConfigManager& document) {
    std::map<std::wstring, int32_t> sources;
    // The count is read without changing the document: the same bound as LastApplication.
    const Pair* countPair = document.Pairs().findPair("Applications");
    int32_t count = 0;
    // A missing count, or one that is not a number, reaches no application: the map stays empty.
    if (!countPair || !countPair->getValueInt(count)) return sources;
    const int32_t last = document.BoundedByPairs(count);
    for (int32_t app = 1; app <= last; ++app) {
        std::string source;
        if (IsHashRule(document, app) && document.GetAppRuleSource(app, source))
            sources.emplace(platform::DocumentToWide(source), app);
    }
    return sources;
}
