/*
 * Builds the one-line text of a lint finding: the path, an application part when the finding has
 * one, then the severity word, the id in brackets and the advice.
 */
#include "tools/velmora_cfg/formats/lint_report.h"

#include "config/lint.h"
#include "tools/velmora_cfg/formats/terminal_text.h"

namespace velmora_cfg {

std::string FindingLine(const std::string& path, const LintFinding& finding) {
    std::string line = path + ": ";
    // An app of 0 or less means the finding concerns no single application, and the part is left
    // out.
    if (finding.app > 0)
        line += "application " + std::to_string(finding.app) + " (" +
                ShownDocumentText(finding.name) + "): ";
    // Only the name and advice, which come from the document, pass through ShownDocumentText; path
    // and id are appended as they are.
    return line + SeverityWord(finding.severity) + " [" + finding.id +
           "]: " + ShownDocumentText(finding.advice);
}

}  // namespace velmora_cfg
