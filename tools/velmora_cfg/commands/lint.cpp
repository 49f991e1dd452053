// lint: a verified policy looked at as a whole, for a person or, with --json, for a script.
#include "config/lint.h"

#include <cstdio>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/json_text.h"
#include "tools/velmora_cfg/formats/lint_report.h"
#include "tools/velmora_cfg/formats/terminal_text.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
// Counts findings per severity; a finding of any other severity counts in none of the three. The
// text, the JSON and the exit status each build a Tally from the same findings, so the summary and
// the exit status agree.
struct Tally {
    size_t errors = 0, warnings = 0, notes = 0;
    explicit Tally(const std::vector<LintFinding>& findings) {
        for (const LintFinding& finding : findings) {
            if (finding.severity == LintSeverity::Error) ++errors;
            if (finding.severity == LintSeverity::Warning) ++warnings;
            if (finding.severity == LintSeverity::Note) ++notes;
        }
    }
};

// "FILE: application 3 (name): error [duplicate-hash]: advice"
std::string FindingsText(const std::string& path, const std::vector<LintFinding>& findings) {
    std::string text;
    // One line per finding, then a summary: two errors and a note give "FILE: 2 error(s), 0
    // warning(s), 1 note(s)".
    for (const LintFinding& finding : findings) text += FindingLine(path, finding) + "\n";
    const Tally tally(findings);
    text += path + ": " + std::to_string(tally.errors) + " error(s), " +
            std::to_string(tally.warnings) + " warning(s), " + std::to_string(tally.notes) +
            " note(s)\n";
    return text;
}

std::string FindingsJson(const std::string& path, const std::vector<LintFinding>& findings) {
    std::string json = "{\"file\":" + JsonString(path) + ",\"findings\":[";
    for (size_t i = 0; i < findings.size(); ++i) {
        const LintFinding& finding = findings[i];
        // The first object is preceded by "\n" and later ones by ",\n", so each finding starts its
        // own line and no comma trails. The name and message, taken from the document, go through
        // JsonDocumentString, not JsonString.
        json += (i ? ",\n" : "\n") + std::string("{\"id\":") + JsonString(finding.id) +
                ",\"severity\":" + JsonString(SeverityWord(finding.severity)) +
                ",\"application\":" + std::to_string(finding.app) +
                ",\"name\":" + JsonDocumentString(finding.name) +
                ",\"message\":" + JsonDocumentString(finding.advice) + "}";
    }
    const Tally tally(findings);
    // The counts follow the array as fields of the same object, so a script need not count
    // findings itself.
    json += "],\"errors\":" + std::to_string(tally.errors) +
            ",\"warnings\":" + std::to_string(tally.warnings) +
            ",\"notes\":" + std::to_string(tally.notes) + "}\n";
    return json;
}
}  // namespace

int RunLint(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    KeysInUse keys;
    // kUsage, not kRefused: a file that could not be judged is kept apart from one that failed the
    // lint.
    if (!FindPublicKey(arguments, keys)) return kUsage;
    CConfigManager document;
    // A file that cannot be read or verified is not a policy to judge: trouble, not a finding.
    if (!LoadVerified(document, path, keys)) return kUsage;

    const std::vector<LintFinding> findings = LintDocument(document);
    WriteOutput(arguments.Has("--json") ? FindingsJson(path, findings)
                                        : FindingsText(path, findings));
    // A failed write of the report is also trouble, not a lint result.
    if (std::fflush(stdout) != 0) return kUsage;
    const Tally tally(findings);
    // Notes never fail a file. Zero errors and two warnings give kDone, or kRefused with --strict.
    const bool failed = tally.errors > 0 || (arguments.Has("--strict") && tally.warnings > 0);
    return failed ? kRefused : kDone;
}

}  // namespace velmora_cfg
