#pragma once
// One hash rule for each of many hashed files, added to a document in one step: what elevating a
// vendor's folder of tools takes. A file whose hash the document already holds is skipped, so
// adding the same folder again adds only what is new.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rules/batch_hash.h"

class CConfigManager;
class CRule;

struct HashRuleAddition {
    enum Result {
        Added,       // as application `application`
        Skipped,     // the same hash is application `application`
        Unreadable,  // the file could not be hashed: problem holds the system's reason
        Refused,     // CConfigManager::AddApplication refused it: refusal says why
        Cancelled,   // the hashing was stopped before this file was done; nothing added
    };
    std::wstring path;
    Result result = Cancelled;
    int32_t application = 0;
    std::string problem;
    std::wstring refusal;
};

struct HashRuleBatch {
    std::vector<HashRuleAddition> files;  // one per hashed file, in the same order
    size_t added = 0;
    size_t skipped = 0;
    size_t failed = 0;  // Unreadable or Refused
};

// Appends a hash rule named and sourced by each hashed file's full path, as the rule editor
// stores a file chosen with Browse, through CConfigManager::AddApplication. A file whose hash
// (in any case of its letters) is a hash rule of the document, or of a file earlier in hashed,
// is skipped.
HashRuleBatch AddHashRules(CConfigManager& document, const std::vector<FileHashResult>& hashed);

// The same, each addition made by add (the console's undo history records them as it adds);
// add returns false with the document's refusal in *refusal.
using AddApplicationFunction = std::function<bool(const CRule& rule, std::wstring* refusal)>;
HashRuleBatch AddHashRules(CConfigManager& document, const std::vector<FileHashResult>& hashed,
                           const AddApplicationFunction& add);

// The hash rules' sources (full paths) with the first application holding each: whether a file
// seems to have a rule already, before it is hashed.
std::map<std::wstring, int32_t> HashRulesBySource(const CConfigManager& document);
