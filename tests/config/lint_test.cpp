/*
 * Checks LintDocument by building each document from a fixed four-line header, an Applications
 * count given as text, and rule lines, then comparing the sorted ids of the findings. Fill,
 * PathRule, HashRule and Join only assemble "key=value" lines in order, so each case reads as the
 * document it makes. One case table covers most finding ids, one test checks the fields of a
 * single finding, and two check how the Applications count bounds what is read.
 */
#include "config/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_manager.h"

namespace {

// A well-formed hash value is "0x" followed by 40 lowercase digits. The malformed cases cut it to
// 41 characters, replace its prefix, or put a non-digit after it.
const std::string kHash = "0xa9993e364706816aba3e25717850c26c9cd0d89d";  // SHA-1 of "abc"

// A document of the header and the given "key=value" lines, in that order.
void Fill(CConfigManager& document, const std::string& applications,
          const std::vector<std::string>& lines) {
    // Each header line is split at its first '=', so "GeneratedBy=host\\admin" becomes the key
    // GeneratedBy with the value host\admin.
    for (const char* header :
         {"ProductName=Velmora Professional", "version=1.0",
          "GeneratedOn=Saturday, December 12, 2026 09:05:07", "GeneratedBy=host\\admin"}) {
        const std::string line = header;
        document.Pairs().addPair(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
    // The count is stored exactly as given, so a case can pass text that is no number; it lands
    // between the header and the rule lines.
    document.Pairs().addPair("Applications", applications);
    for (const std::string& line : lines)
        document.Pairs().addPair(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
}

// The pairs of application app as the console writes a path or hash rule.
std::vector<std::string> PathRule(int app, const std::string& stored,
                                  const std::string& name = "x") {
    // PathRule writes three pairs and no ruleSource; HashRule adds a ruleSource, giving four pairs
    // per application.
    const std::string n = "Application" + std::to_string(app) + "_";
    return {n + "name=" + name, n + "ruleType=path", n + "ruleValue=" + stored};
}
std::vector<std::string> HashRule(int app, const std::string& hash) {
    const std::string n = "Application" + std::to_string(app) + "_";
    return {n + "name=D:\\a.exe", n + "ruleType=hash", n + "ruleValue=" + hash,
            n + "ruleSource=D:\\a.exe"};
}
// Parts are appended in the order given, so extra lines such as the CommandLine pairs follow the
// rule pairs of their application.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// Findings are reduced to ids and sorted so the tests do not depend on the order in which
// LintDocument reports them. Repeated ids stay, which is why one case expects "unknown-key" twice.
std::vector<std::string> Ids(const std::vector<LintFinding>& findings) {
    std::vector<std::string> ids;
    for (const LintFinding& finding : findings) ids.push_back(finding.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each case describes one document: what labels a failure, applications is the count text, and ids
// holds the expected sorted finding ids.
struct LintCase {
    const char* what;
    std::string applications;
    std::vector<std::string> lines;
    std::vector<std::string> ids;  // sorted
};

// Every case expects either no finding or findings of one kind, except the last. There, a count of
// "x" also leaves application 1's pairs beyond the count.
const std::vector<LintCase> kCases = {
    {"a clean policy",
     "3",
     Join({PathRule(1, "?o*p\\Tool\\tool.exe"),
           HashRule(2, kHash),
           PathRule(3, "*r\\notepad.exe"),
           {"Application3_CommandLine1=notepad a.txt", "Application3_CommandLine2=notepad b.txt",
            "Application3_CommandLines=2"}}),
     {}},
    {"the same hash twice, digits in another case",
     "2",
     Join({HashRule(1, kHash), HashRule(2, "0xA9993E364706816ABA3E25717850C26C9CD0D89D")}),
     {"duplicate-hash"}},
    {"the same path and options twice; other options are another rule",
     "3",
     Join({PathRule(1, "?o*p\\A\\a.exe"), PathRule(2, "?o*p\\a\\A.EXE"),
           PathRule(3, "*p\\A\\a.exe")}),
     {"duplicate-path"}},
    {"a path inside a recursive rule's folder",
     "2",
     Join({PathRule(1, "?r*p\\Vendor\\*.exe"), PathRule(2, "*p\\Vendor\\bin\\tool.exe")}),
     {"covered-by-recursive"}},
    {"not covered: other name, stricter cover, or cover limited to a command line",
     "4",
     Join({PathRule(1, "?r*p\\Vendor\\*.exe"), PathRule(2, "*p\\Vendor\\readme.txt"),
           PathRule(3, "?r?o*p\\Tools\\*"), PathRule(4, "*p\\Tools\\a.exe")}),
     {}},
    {"recursive on %ProgramFiles%", "1", PathRule(1, "?r*p\\*"), {"recursive-broad-folder"}},
    {"recursive on %SystemRoot%", "1", PathRule(1, "?r?o*r\\*.exe"), {"recursive-broad-folder"}},
    {"recursive on %SystemDrive%", "1", PathRule(1, "?r*d\\setup.exe"), {"recursive-broad-folder"}},
    {"recursive on a drive root", "1", PathRule(1, "?rC:\\*"), {"recursive-broad-folder"}},
    {"recursive on the root of the current drive",
     "1",
     PathRule(1, "?r\\*"),
     {"recursive-broad-folder"}},
    {"recursive on a folder of its own", "1", PathRule(1, "?r*r\\System32\\*"), {}},
    {"under \\Users\\ without the ownership check",
     "1",
     PathRule(1, "*d\\Users\\Public\\a.exe"),
     {"writable-folder-without-ownership"}},
    {"under \\ProgramData\\ without the ownership check",
     "1",
     PathRule(1, "C:\\programdata\\x\\a.exe"),
     {"writable-folder-without-ownership"}},
    {"under %SystemRoot%\\Temp without the ownership check",
     "1",
     PathRule(1, "*r\\Temp\\a.exe"),
     {"writable-folder-without-ownership"}},
    {"under \\Temp\\ with the ownership check", "1", PathRule(1, "?oD:\\TEMP\\a.exe"), {}},
    {"the hash of an empty file",
     "1",
     HashRule(1, "0xda39a3ee5e6b4b0d3255bfef95601890afd80709"),
     {"empty-file-hash"}},
    {"a hash of 39 digits", "1", HashRule(1, kHash.substr(0, 41)), {"malformed-hash"}},
    {"a hash without 0x", "1", HashRule(1, "00" + kHash.substr(2)), {"malformed-hash"}},
    {"a hash with a letter that is no digit",
     "1",
     HashRule(1, "0xg" + kHash.substr(3)),
     {"malformed-hash"}},
    {"an empty hash", "1", HashRule(1, ""), {"malformed-hash"}},
    {"more command lines than the count",
     "1",
     Join({PathRule(1, "*r\\a.exe"),
           {"Application1_CommandLine1=a", "Application1_CommandLine2=b",
            "Application1_CommandLines=1"}}),
     {"command-line-count"}},
    {"fewer command lines than the count",
     "1",
     Join({PathRule(1, "*r\\a.exe"),
           {"Application1_CommandLine1=a", "Application1_CommandLines=3"}}),
     {"command-line-count"}},
    {"command lines without a count",
     "1",
     Join({PathRule(1, "*r\\a.exe"), {"Application1_CommandLine1=a"}}),
     {"command-line-count"}},
    {"a command line numbered past a gap",
     "1",
     Join({PathRule(1, "*r\\a.exe"),
           {"Application1_CommandLine2=a", "Application1_CommandLines=1"}}),
     {"command-line-count"}},
    {"pairs of an application above the count",
     "1",
     Join({PathRule(1, "*r\\a.exe"), PathRule(2, "*r\\b.exe")}),
     {"pair-beyond-count"}},
    {"an empty name", "1", PathRule(1, "*r\\a.exe", ""), {"empty-name"}},
    {"a rule type that is neither hash nor path",
     "1",
     {"Application1_name=a", "Application1_ruleType=script", "Application1_ruleValue=a.cmd"},
     {"unknown-rule-type"}},
    {"keys the console never writes",
     "1",
     Join({PathRule(1, "*r\\a.exe"), {"Application1_sid2add=S-1-5-32-544", "Comment=by hand"}}),
     {"unknown-key", "unknown-key"}},
    {"a count that is no number",
     "x",
     PathRule(1, "*r\\a.exe"),
     {"bad-application-count", "pair-beyond-count"}},
};

// A fresh document per case keeps findings from carrying over, and the case's what names the case
// that failed.
TEST(Lint, ReportsTheFindingsOfEachDocument) {
    for (const LintCase& c : kCases) {
        CConfigManager document;
        Fill(document, c.applications, c.lines);
        EXPECT_EQ(Ids(LintDocument(document)), c.ids) << c.what;
    }
}

// Only the path rule under Users should be flagged here. The hash rule is well formed, so exactly
// one finding names application 2 and its stored name.
TEST(Lint, AFindingNamesItsApplicationAndTheFix) {
    CConfigManager document;
    Fill(
        document, "2",
        Join({HashRule(1, kHash), PathRule(2, "*d\\Users\\a.exe", "%SystemDrive%\\Users\\a.exe")}));
    const std::vector<LintFinding> findings = LintDocument(document);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].id, "writable-folder-without-ownership");
    EXPECT_EQ(findings[0].severity, LintSeverity::Error);
    EXPECT_EQ(findings[0].app, 2);
    EXPECT_EQ(findings[0].name, "%SystemDrive%\\Users\\a.exe");
    EXPECT_NE(findings[0].advice.find("turn on the ownership check"), std::string::npos);
}

// A count above the document's pairs bounds the numbers looked up, but an application numbered
// within the count that has pairs is still one that workstations read, and is checked.
TEST(Lint, ChecksAnApplicationNumberedBeyondThePairsButWithinTheCount) {
    // A count of 900 with pairs only for applications 1 and 800: application 800's rule must still
    // be checked and flagged.
    CConfigManager document;
    Fill(document, "900", Join({PathRule(1, "*r\\a.exe"), PathRule(800, "*d\\Users\\b.exe")}));
    const std::vector<LintFinding> findings = LintDocument(document);
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const LintFinding& finding) {
        return finding.app == 800 && finding.id == "writable-folder-without-ownership";
    }));
}

// 2147483647 is the largest int32 value, used both as the Applications count and as application
// 1's CommandLines count.
TEST(Lint, AHugeCountReadsNoMoreThanTheDocumentHolds) {
    CConfigManager document;
    Fill(document, "2147483647",
         Join({PathRule(1, "*r\\a.exe"), {"Application1_CommandLines=2147483647"}}));
    // Application 1 declares 2147483647 command lines and holds none, so command-line-count must
    // be among the ids.
    const std::vector<std::string> ids = Ids(LintDocument(document));
    // Every number the pairs do not hold reads as an application without a rule.
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), "command-line-count") != ids.end());
    // The document holds 9 pairs (4 header, Applications, 3 rule pairs and the CommandLines
    // count), so at most 40 findings are allowed however large the count.
    EXPECT_LE(ids.size(), 4u * (document.Pairs().size() + 1));
}

}  // namespace
