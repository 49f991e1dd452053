/*
 * Formats one lint finding as a line: the path, then the application's number and name when app is
 * above zero, then the severity word, the id in brackets and the advice, e.g. "a.cfg: application
 * 3 (Editor): warning [x]: ...".
 */
#include "tools/velmora_cfg/lint_report.h"

#include "config/lint.h"

namespace velmora_cfg {

std::string FindingLine(const std::string& path, const LintFinding& finding) {
    std::string line = path + ": ";
    if (finding.app > 0)
        line += "application " + std::to_string(finding.app) + " (" + finding.name + "): ";
    return line + SeverityWord(finding.severity) + " [" + finding.id + "]: " + finding.advice;
}

}  // namespace velmora_cfg
