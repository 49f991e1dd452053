#pragma once
// What changed between two documents, as an administrator reviews a policy before it goes out.
// Applications are matched by their rule, not by number: numbers shift on every delete, and an
// edit in the console moves the application to the end.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/document_signer.h"

class CConfigManager;

struct DiffApplication {
    int32_t number = 0;
    std::string type;   // "hash", "path", or the stored word when it is neither
    std::string value;  // the stored rule value
    std::string name;
    std::vector<std::string> commandLines;  // those a workstation reads
};

struct ChangedApplication {
    DiffApplication before, after;
    bool nameChanged = false;
    bool commandLinesChanged = false;
};

struct HeaderChange {
    std::string key;
    std::optional<std::string> before, after;  // none: the key is missing on that side
};

// Workstations that hold one key refuse a file signed with another: a policy signed otherwise
// is another policy to them.
struct SignerChange {
    DocumentSigner before, after;
};

struct DocumentDiff {
    std::vector<DiffApplication> added, removed;
    std::vector<ChangedApplication> changed;
    std::vector<HeaderChange> header;
    std::optional<SignerChange> signer;  // set only when the two signers differ
    bool Same() const {
        return added.empty() && removed.empty() && changed.empty() && header.empty() && !signer;
    }
};

// Applications with the same rule (type, and for path rules the path and options, for hash
// rules the hash in any case of its digits) are one application; when a rule stands several
// times, the first in one document goes with the first in the other, and so on. A matched
// application that only took another number is unchanged. Header values are the pairs that
// belong to no application, compared by key ignoring case. Reads no more applications or
// command lines than each document holds pairs.
DocumentDiff DiffDocuments(const CConfigManager& before, const CConfigManager& after);
// The applications of document as DiffDocuments reads them, by the identity it matches their
// rules by; a rule that stands several times gives its first application.
std::map<std::string, DiffApplication> ApplicationsByRule(const CConfigManager& document);

// The same, with the keys that signed each side: a different key is a difference too.
DocumentDiff DiffDocuments(const CConfigManager& before, const DocumentSigner& beforeSigner,
                           const CConfigManager& after, const DocumentSigner& afterSigner);
