// diff: what changed between the deployed policy and the one about to be signed.
#include <cstdio>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/document_diff.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/document_session.h"
#include "tools/velmora_cfg/formats/json_text.h"
#include "tools/velmora_cfg/formats/terminal_text.h"
#include "tools/velmora_cfg/keys_in_use.h"

namespace velmora_cfg {

namespace {
// The texts of the documents are shown in the locale's character set.
std::string Quoted(const std::optional<std::string>& value) {
    // An absent value prints as a bare (none), never in quotes, so it cannot be confused with any
    // value the document holds.
    return value ? "\"" + ShownDocumentText(*value) + "\"" : std::string("(none)");
}

// The rule as one piece of text, its type and then its value with one space between, converted
// together for display.
std::string RuleText(const DiffApplication& application) {
    return ShownDocumentText(application.type + " " + application.value);
}

// The first line gives the word in what, the number, the name and the rule; each command line
// follows on its own line, indented four spaces, and an application with none gives the first line
// only.
std::string ApplicationLine(const char* what, const DiffApplication& application) {
    std::string text = std::string(what) + " application " + std::to_string(application.number) +
                       " (" + ShownDocumentText(application.name) + "): " + RuleText(application) +
                       "\n";
    for (const std::string& line : application.commandLines)
        text += "    command line: " + ShownDocumentText(line) + "\n";
    return text;
}

// The number is the old one; when renumbering moved the application, both show, e.g. "changed
// application 3, now 2" after an earlier application was removed.
std::string ChangeText(const ChangedApplication& change) {
    std::string text = "changed application " + std::to_string(change.before.number);
    if (change.after.number != change.before.number)
        text += ", now " + std::to_string(change.after.number);
    // The name and rule shown are those of the after side.
    text += " (" + ShownDocumentText(change.after.name) + "): " + RuleText(change.after) + "\n";
    if (change.nameChanged)
        text +=
            "    name: " + Quoted(change.before.name) + " -> " + Quoted(change.after.name) + "\n";
    // When the command lines differ, the whole before list is printed with "-" and the whole after
    // list with "+", not only the lines that differ.
    if (change.commandLinesChanged) {
        for (const std::string& line : change.before.commandLines)
            text += "  - command line: " + ShownDocumentText(line) + "\n";
        for (const std::string& line : change.after.commandLines)
            text += "  + command line: " + ShownDocumentText(line) + "\n";
    }
    return text;
}

// Equal documents give one line naming both files; otherwise a "---"/"+++" head, then the signer,
// header keys, removed, added and changed applications, always in that order.
std::string DiffText(const std::string& oldPath, const std::string& newPath,
                     const DocumentDiff& diff) {
    if (diff.Same()) return oldPath + " and " + newPath + ": the same policy\n";
    std::string text = "--- " + oldPath + "\n+++ " + newPath + "\n";
    // A signer line appears only when the diff records a change of signer.
    if (diff.signer)
        text += "signed with: " + DescribeSigner(diff.signer->before) + " -> " +
                DescribeSigner(diff.signer->after) + "\n";
    for (const HeaderChange& change : diff.header)
        text += "header " + ShownDocumentText(change.key) + ": " + Quoted(change.before) + " -> " +
                Quoted(change.after) + "\n";
    for (const DiffApplication& application : diff.removed)
        text += ApplicationLine("removed", application);
    for (const DiffApplication& application : diff.added)
        text += ApplicationLine("added", application);
    for (const ChangedApplication& change : diff.changed) text += ChangeText(change);
    return text;
}

// A header key missing on one side becomes JSON null rather than a string.
std::string JsonOrNull(const std::optional<std::string>& value) {
    return value ? JsonDocumentString(*value) : std::string("null");
}

// "command_lines" is always present, an empty array when the application has none.
std::string ApplicationJson(const DiffApplication& application) {
    std::string json = "{\"application\":" + std::to_string(application.number) +
                       ",\"type\":" + JsonDocumentString(application.type) +
                       ",\"value\":" + JsonDocumentString(application.value) +
                       ",\"name\":" + JsonDocumentString(application.name) + ",\"command_lines\":[";
    for (size_t i = 0; i < application.commandLines.size(); ++i)
        json += (i ? "," : "") + JsonDocumentString(application.commandLines[i]);
    return json + "]}";
}

// Each item goes on its own line after the bracket: two items give "[\n{a},\n{b}]", none give
// "[]".
template <class Item, class Format>
std::string JsonList(const std::vector<Item>& items, Format format) {
    std::string json = "[";
    for (size_t i = 0; i < items.size(); ++i) json += (i ? ",\n" : "\n") + format(items[i]);
    return json + "]";
}

// The key is "default" when isDefault is set and "administrator" otherwise.
std::string SignerJson(const DocumentSigner& signer) {
    return std::string("{\"key\":") + (signer.isDefault ? "\"default\"" : "\"administrator\"") +
           ",\"fingerprint\":" + JsonString(signer.fingerprint) + "}";
}

// Every field is written even when the documents are the same, with empty lists then, so a reader
// need not test for missing keys.
std::string DiffJson(const std::string& oldPath, const std::string& newPath,
                     const DocumentDiff& diff) {
    std::string json = "{\"old\":" + JsonString(oldPath) + ",\"new\":" + JsonString(newPath) +
                       ",\"same\":" + (diff.Same() ? "true" : "false");
    // "signer" is null unless the diff records a change of signer.
    json += ",\"signer\":" + (diff.signer ? "{\"old\":" + SignerJson(diff.signer->before) +
                                                ",\"new\":" + SignerJson(diff.signer->after) + "}"
                                          : std::string("null"));
    json += ",\"added\":" + JsonList(diff.added, ApplicationJson);
    json += ",\"removed\":" + JsonList(diff.removed, ApplicationJson);
    // Each change carries both full applications and the two flags saying what differs.
    json += ",\"changed\":" + JsonList(diff.changed, [](const ChangedApplication& change) {
                return "{\"before\":" + ApplicationJson(change.before) +
                       ",\"after\":" + ApplicationJson(change.after) +
                       ",\"name_changed\":" + (change.nameChanged ? "true" : "false") +
                       ",\"command_lines_changed\":" +
                       (change.commandLinesChanged ? "true" : "false") + "}";
            });
    json += ",\"header\":" + JsonList(diff.header, [](const HeaderChange& change) {
                return "{\"key\":" + JsonDocumentString(change.key) +
                       ",\"old\":" + JsonOrNull(change.before) +
                       ",\"new\":" + JsonOrNull(change.after) + "}";
            });
    return json + "}\n";
}

// Both files verified, or trouble: a policy that does not verify is not one to compare.
bool LoadBoth(const Arguments& arguments, CConfigManager& before, CConfigManager& after) {
    // One key lookup serves both loads, so both files are verified against the same keys; the
    // second file is not loaded when the first fails.
    KeysInUse keys;
    return FindPublicKey(arguments, keys) && LoadVerified(before, arguments.Operand(0), keys) &&
           LoadVerified(after, arguments.Operand(1), keys);
}
}  // namespace

// The exit code tells the result: kDone when the policies are the same, kRefused when they differ,
// kUsage when a file does not load or the output cannot be flushed.
int RunDiff(const Arguments& arguments) {
    CConfigManager before, after;
    if (!LoadBoth(arguments, before, after)) return kUsage;
    // The key that verified each side goes in, so that a change of signer is reported as a
    // difference.
    const DocumentDiff diff =
        DiffDocuments(before, KeyThatVerified(before), after, KeyThatVerified(after));
    const std::string& oldPath = arguments.Operand(0);
    const std::string& newPath = arguments.Operand(1);
    WriteOutput(arguments.Has("--json") ? DiffJson(oldPath, newPath, diff)
                                        : DiffText(oldPath, newPath, diff));
    // A failed write to standard output shows in the exit code, not as silently short output.
    if (std::fflush(stdout) != 0) return kUsage;
    return diff.Same() ? kDone : kRefused;
}

}  // namespace velmora_cfg
