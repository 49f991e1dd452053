// velmora-cfg lint and diff, run as built: the exit codes a script branches on, and JSON that
// reads back as what the file holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_manager.h"
#include "keys/key_state.h"
#include "tests/support/json_reader.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing_support::JsonValue;
using testing_support::ParseJson;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

const std::string kHash = "0xa9993e364706816aba3e25717850c26c9cd0d89d";

class VelmoraCfgLintDiff : public testing::Test {
protected:
    // A file signed as the console signs it without a private key, holding these pairs.
    std::string Signed(const std::string& name, const std::vector<std::string>& lines) {
        GetKeyState() = KeyState{};
        CConfigManager document;
        document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        for (const std::string& line : lines)
            document.Pairs().addPair(line.substr(0, line.find('=')),
                                     line.substr(line.find('=') + 1));
        const std::string path = (dir / name).string();
        const testing_support::ScriptedMessages messages;
        EXPECT_TRUE(document.SaveToFile(path).ok());
        return path;
    }
    ToolRun Run(const std::vector<std::string>& arguments) {
        return tool_testing::RunTool(
            With(arguments, {"--public-key", AdministratorPublicKeyPath()}), dir.Path());
    }

    static std::vector<std::string> Hash(int app, const std::string& name) {
        const std::string n = "Application" + std::to_string(app) + "_";
        return {n + "name=" + name, n + "ruleType=hash", n + "ruleValue=" + kHash,
                n + "ruleSource=" + name};
    }
    static std::vector<std::string> Path(int app, const std::string& stored,
                                         const std::vector<std::string>& commandLines = {}) {
        const std::string n = "Application" + std::to_string(app) + "_";
        std::vector<std::string> lines = {n + "name=" + stored, n + "ruleType=path",
                                          n + "ruleValue=" + stored};
        for (size_t k = 0; k < commandLines.size(); ++k)
            lines.push_back(n + "CommandLine" + std::to_string(k + 1) + "=" + commandLines[k]);
        if (!commandLines.empty())
            lines.push_back(n + "CommandLines=" + std::to_string(commandLines.size()));
        return lines;
    }
    static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    }

    TempDir dir;
};

TEST_F(VelmoraCfgLintDiff, LintExitsByTheWorstFinding) {
    const std::string clean =
        Signed("clean.cfg", Join({{"Applications=1"}, Path(1, "?o*p\\T\\t.exe")}));
    const std::string warned = Signed(
        "warned.cfg", Join({{"Applications=2"}, Hash(1, "D:\\a.exe"), Hash(2, "D:\\b.exe")}));
    const std::string failed = Signed("failed.cfg", Join({{"Applications=1"}, Path(1, "?r*p\\*")}));
    std::string tampered = ReadFileBytes(clean);
    tampered.replace(tampered.find("Applications=1"), 14, "Applications=2");
    WriteFileBytes(dir / "tampered.cfg", tampered);

    struct ExitCase {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const ExitCase cases[] = {
        {{"lint", clean}, 0},
        {{"lint", clean, "--strict"}, 0},
        {{"lint", warned}, 0},
        {{"lint", warned, "--strict"}, 1},
        {{"lint", failed}, 1},
        {{"lint", (dir / "missing.cfg").string()}, 2},
        {{"lint", (dir / "tampered.cfg").string()}, 2},
        {{"lint"}, 2},
        {{"lint", clean, "--pedantic"}, 2},
    };
    for (const ExitCase& c : cases) {
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.arguments) << run.err;
    }
    EXPECT_THAT(Run({"lint", clean}).out,
                HasSubstr("clean.cfg: 0 error(s), 0 warning(s), 0 note(s)"));
    EXPECT_THAT(Run({"lint", failed}).out,
                HasSubstr("application 1 (?r*p\\*): error [recursive-broad-folder]: "));
    EXPECT_THAT(Run({"lint", (dir / "tampered.cfg").string()}).err,
                HasSubstr("tampered.cfg: signature does not verify"));
}

TEST_F(VelmoraCfgLintDiff, LintJsonReadsBackWithEveryTextEscaped) {
    const std::string odd = "D:\\\"quoted\"\tname.exe";
    const std::string path =
        Signed("odd.cfg", Join({{"Applications=2", "Note=by hand"}, Hash(1, odd), Hash(2, odd)}));
    const ToolRun run = Run({"lint", path, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const JsonValue report = ParseJson(run.out);
    EXPECT_EQ(report["file"].String(), path);
    EXPECT_EQ(report["errors"].Number(), 0);
    EXPECT_EQ(report["warnings"].Number(), 1);
    EXPECT_EQ(report["notes"].Number(), 1);
    const auto& findings = report["findings"].Array();
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0]["id"].String(), "unknown-key");
    EXPECT_EQ(findings[0]["application"].Number(), 0);
    EXPECT_EQ(findings[1]["id"].String(), "duplicate-hash");
    EXPECT_EQ(findings[1]["severity"].String(), "warning");
    EXPECT_EQ(findings[1]["application"].Number(), 2);
    EXPECT_EQ(findings[1]["name"].String(), odd);
    EXPECT_THAT(findings[1]["message"].String(), HasSubstr("application 1"));
}

TEST_F(VelmoraCfgLintDiff, DiffExitsAsDiffDoesAndItsJsonReadsBack) {
    const std::string deployed = Signed("deployed.cfg", Join({{"Applications=3"},
                                                              Hash(1, "D:\\a.exe"),
                                                              Path(2, "?o*p\\T\\t.exe", {"t -a"}),
                                                              Path(3, "*r\\gone.exe")}));
    const std::string edited = Signed("edited.cfg", Join({{"Applications=3", "Comment=reviewed"},
                                                          Hash(1, "D:\\b.exe"),
                                                          Path(2, "*r\\new.exe"),
                                                          Path(3, "?o*p\\T\\t.exe", {"t -b"})}));

    EXPECT_EQ(Run({"diff", deployed, deployed}).exitCode, 0);
    EXPECT_EQ(Run({"diff", deployed, (dir / "missing.cfg").string()}).exitCode, 2);
    EXPECT_EQ(Run({"diff", deployed}).exitCode, 2);
    const ToolRun text = Run({"diff", deployed, edited});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_THAT(text.out, HasSubstr("changed application 2, now 3 (?o*p\\T\\t.exe)"));

    const ToolRun run = Run({"diff", deployed, edited, "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const JsonValue diff = ParseJson(run.out);
    EXPECT_FALSE(diff["same"].Bool());
    ASSERT_EQ(diff["added"].Array().size(), 1u);
    EXPECT_EQ(diff["added"].Array()[0]["value"].String(), "*r\\new.exe");
    ASSERT_EQ(diff["removed"].Array().size(), 1u);
    EXPECT_EQ(diff["removed"].Array()[0]["application"].Number(), 3);
    const auto& changed = diff["changed"].Array();
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0]["after"]["name"].String(), "D:\\b.exe");
    EXPECT_TRUE(changed[0]["name_changed"].Bool());
    EXPECT_EQ(changed[1]["before"]["application"].Number(), 2);
    EXPECT_EQ(changed[1]["after"]["application"].Number(), 3);
    EXPECT_EQ(changed[1]["after"]["command_lines"].Array()[0].String(), "t -b");
    EXPECT_TRUE(changed[1]["command_lines_changed"].Bool());
    const auto& header = diff["header"].Array();
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0]["key"].String(), "Comment");
    EXPECT_TRUE(header[0]["old"].IsNull());
    EXPECT_EQ(header[0]["new"].String(), "reviewed");
}

}  // namespace
