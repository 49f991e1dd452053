// velmora-cfg show --find: the console's matching, the table of the matching applications only,
// and grep's exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::TempDir;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

// Each test starts from a new signed configuration holding three path applications, numbered 1 to
// 3 in the order SetUp adds them; only the second carries a command line.
class VelmoraCfgFind : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Signed({"new", cfg}).exitCode, 0);
        // ASSERT_EQ ends SetUp at the first failed add, and add[2] names the path whose add
        // failed.
        for (const std::vector<std::string>& add : {
                 std::vector<std::string>{"add-path", cfg, "%ProgramFiles%\\Editor\\edit.exe"},
                 std::vector<std::string>{"add-path", cfg, "C:\\Tools\\*", "--command-line",
                                          "backup.exe /FULL"},
                 std::vector<std::string>{"add-path", cfg, "%SystemRoot%\\notepad.exe"},
             })
            ASSERT_EQ(Signed(add).exitCode, 0) << add[2];
    }
    ToolRun Signed(const std::vector<std::string>& arguments) {
        return tool_testing::RunTool(With(arguments, AdministratorKeys()), dir.Path());
    }
    ToolRun Find(const std::string& text) {
        return tool_testing::RunTool(
            {"show", cfg, "--find", text, "--public-key", AdministratorPublicKeyPath()},
            dir.Path());
    }

    TempDir dir;
    // Declared after dir because members are built in declaration order, and this initializer
    // reads dir.
    const std::string cfg = (dir / "site.cfg").string();
};

// Whole rows as the table prints them, newline included; the number is each application's place in
// the file and is kept even when other rows are left out.
const char kEditor[] = "  1    path  %ProgramFiles%\\Editor\\edit.exe\n";
const char kTools[] = "  2    path  C:\\Tools\\*\n";
const char kNotepad[] = "  3    path  %SystemRoot%\\notepad.exe\n";

}  // namespace

// Matching ignores case and looks at the path as shown, the path as stored, the name and the
// command lines; .exe finds the Tools rule only through its command line, since its path ends in
// *.
TEST_F(VelmoraCfgFind, PrintsOnlyTheApplicationsThatMatchIgnoringCase) {
    struct Case {
        const char* text;
        std::vector<const char*> shown;
    } cases[] = {
        {"%programfiles%", {kEditor}},          // as shown
        {"*P\\editor", {kEditor}},              // as stored
        {"NOTEPAD", {kNotepad}},                // the name
        {"backup.exe /full", {kTools}},         // a command line
        {".exe", {kEditor, kTools, kNotepad}},  // 2 by its command line
    };
    for (const Case& c : cases) {
        const ToolRun run = Find(c.text);
        EXPECT_EQ(run.exitCode, 0) << c.text << ": " << run.err;
        // The header's count stays that of the whole file, 3, however few rows are printed.
        EXPECT_THAT(run.out, HasSubstr("Applications: 3")) << c.text;
        for (const char* block : {kEditor, kTools, kNotepad}) {
            // std::find compares the pointers, which works because shown holds these same arrays
            // and not copies of their text.
            const bool wanted = std::find(c.shown.begin(), c.shown.end(), block) != c.shown.end();
            EXPECT_EQ(run.out.find(block) != std::string::npos, wanted) << c.text << ": " << block;
        }
    }
}

TEST_F(VelmoraCfgFind, NoMatchExitsOneWithoutAComplaintAndOptionsThatClashAreRefused) {
    const ToolRun none = Find("nowhere");
    // Like grep, no match is exit 1 with an empty error stream; the header still prints, but no
    // row.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "");
    EXPECT_THAT(none.out, HasSubstr("verified with"));
    EXPECT_THAT(none.out, Not(HasSubstr("path  ")));

    for (const char* other : {"--pairs", "--html"}) {
        const ToolRun clash = tool_testing::RunTool(
            {"show", cfg, "--find", "x", other, "--public-key", AdministratorPublicKeyPath()},
            dir.Path());
        // Exit 2 when --find comes with --pairs or --html, and the message names --find.
        EXPECT_EQ(clash.exitCode, 2) << other;
        EXPECT_THAT(clash.err, HasSubstr("--find")) << other;
    }
}
