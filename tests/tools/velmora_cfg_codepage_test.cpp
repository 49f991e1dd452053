// velmora-cfg and the code page of the workstations, run as built: the bytes it writes are what
// Python's codecs (the workstations' conversion) read back as the text given; a character the
// code page cannot hold is refused and the file left as it was; show --json and import carry the
// text as Unicode and give back the same bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/config_manager.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"
#include "tests/tools/tool_test.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

// Reads a file's bytes in a Python codec and prints the text in UTF-8; Python encodes argument 3
// (UTF-8) in the codec with "surrogateescape" and prints the bytes in hexadecimal.
constexpr char kDecode[] =
    "import sys; sys.stdout.buffer.write(open(sys.argv[1], "
    "'rb').read().decode(sys.argv[2]).encode())";
constexpr char kJsonBytes[] =
    "import json, sys; d = json.load(open(sys.argv[1]))\n"
    "for a in d['applications']:\n"
    "    for t in [a['name']] + a['command_lines']:\n"
    "        print(t.encode(sys.argv[2], 'surrogateescape').hex())";

ToolRun RunPython(const std::vector<std::string>& arguments) {
    return tool_testing::RunToolWithEnvironment(arguments, testing_support::TempDir().Path(),
                                                {"PYTHONIOENCODING=utf-8"}, "/usr/bin/python3");
}

// The pair lines of a signed file as it holds them, up to the separator.
std::vector<std::string> FileLines(const std::string& path) {
    const std::string text = ReadFileBytes(path);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos || end == start) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> ApplicationLines(const std::string& path) {
    std::vector<std::string> lines;
    for (const std::string& line : FileLines(path))
        if (line.starts_with("Application") && !line.starts_with("Applications="))
            lines.push_back(line);
    return lines;
}

class VelmoraCfgCodePage : public tool_testing::ToolTest {
protected:
    ToolRun RunWith(const std::vector<std::string>& environment,
                    const std::vector<std::string>& arguments) {
        return tool_testing::RunToolWithEnvironment(
            With(arguments, tool_testing::AdministratorKeys()), dir.Path(), environment);
    }

    // A file signed with the default key whose pairs are written as given: bytes no command
    // writes, as a workstation's own tool or an older console may have left them.
    std::string HandMade(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
        const std::string path = Path(name);
        const testing_support::KeyStateFixture noKeys;
        CConfigManager document;
        document.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        for (const auto& [key, value] : pairs) document.Pairs().addPair(key, value);
        const testing_support::ScriptedMessages messages;
        EXPECT_TRUE(document.SaveToFile(path).ok());
        return path;
    }
};

struct CodePageCase {
    const char* codePage;
    const char* codec;              // Python's
    std::string path, commandLine;  // UTF-8, as typed in a terminal
};

TEST_F(VelmoraCfgCodePage, WritesTheBytesTheWorkstationsCodePageReadsAsTheText) {
    const CodePageCase cases[] = {
        {"1252", "cp1252", "%ProgramFiles%\\B\xC3\xBCro\\app.exe",
         "app.exe /\xC3\xA9 \xE2\x82\xAC"},
        {"1250", "cp1250", "C:\\\xC3\x9A\xC4\x8Dty\\app.exe", "/\xC5\xBE"},
        {"1251", "cp1251", "C:\\\xD0\x9E\xD1\x82\xD0\xB4\xD0\xB5\xD0\xBB\\app.exe",
         "/\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"},
        {"1253", "cp1253", "C:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\\app.exe", "/\xCE\xB1"},
        // The second bytes of 表 and ソ are backslashes.
        {"932", "cp932", "C:\\\xE8\xA1\xA8\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.exe",
         "\xE3\x82\xBD /q"},
        {"936", "gbk", "C:\\\xE4\xB8\xAD\xE6\x96\x87\\app.exe", "/\xE4\xB8\xAD"},
        {"949", "cp949", "C:\\\xED\x95\x9C\xEA\xB5\xAD\\app.exe", "/\xED\x95\x9C"},
        {"950", "cp950", "C:\\\xE4\xB8\xAD\xE6\x96\x87\\app.exe", "/\xE6\x96\x87"},
        {"65001", "utf-8", "C:\\\xD0\x96\xE2\x82\xAC\\app.exe", "/\xF0\x9F\x98\x80"},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.codePage);
        const std::string cfg = Path(std::string("site") + c.codePage + ".cfg");
        ASSERT_EQ(RunSigned({"new", cfg, "--codepage", c.codePage}).exitCode, 0);
        const ToolRun added = RunSigned(
            {"add-path", cfg, c.path, "--command-line", c.commandLine, "--codepage", c.codePage});
        ASSERT_EQ(added.exitCode, 0) << added.err;

        const ToolRun decoded = RunPython({"-c", kDecode, cfg, c.codec});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
        EXPECT_THAT(decoded.out, HasSubstr("\r\nApplication1_name=" + c.path + "\r\n"));
        EXPECT_THAT(decoded.out, HasSubstr("\r\nApplication1_CommandLine1=" + c.commandLine));

        // Read back in the same code page, the tool shows the text as it was typed.
        const ToolRun shown = RunVerifying({"show", cfg, "--codepage", c.codePage});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_THAT(shown.out, HasSubstr("  path  " + c.path + "\n"));
        EXPECT_THAT(shown.out, HasSubstr("command line: " + c.commandLine + "\n"));
    }
}

// Nothing becomes "?": the character is named with its place, one line, exit 1, and the file
// keeps every byte.
TEST_F(VelmoraCfgCodePage, RefusesACharacterTheCodePageCannotHoldAndLeavesTheFile) {
    const std::string cfg = MadeByAdds("site.cfg");
    const std::string before = ReadFileBytes(cfg);
    const std::string cyrillic = "C:\\\xD0\x9E\xD1\x82\\app.exe";  // C:\От\app.exe

    const ToolRun path = RunSigned({"add-path", cfg, cyrillic});
    EXPECT_EQ(path.exitCode, 1);
    EXPECT_EQ(path.err,
              cfg +
                  ": The path cannot be written to the configuration file: \"\xD0\x9E\" "
                  "(U+041E, character 4) is not a character of Windows-1252, the code page in "
                  "which the workstations read it; the file was not changed\n");
    EXPECT_EQ(path.out, "");

    const ToolRun line =
        RunSigned({"add-path", cfg, "C:\\x.exe", "--command-line", "x \xE2\x9C\x93"});  // ✓
    EXPECT_EQ(line.exitCode, 1);
    EXPECT_THAT(line.err, HasSubstr(": The command line \"x \xE2\x9C\x93\" cannot be written to "
                                    "the configuration file: \"\xE2\x9C\x93\" (U+2713, character "
                                    "3) is not a character of Windows-1252"));

    // A hash rule names its file by its path on this machine.
    std::filesystem::create_directory(dir / "\xD0\x9E\xD1\x82");
    WriteFileBytes(dir / "\xD0\x9E\xD1\x82" / "tool.exe", "abc");
    const ToolRun hash = RunSigned({"add-hash", cfg, Path("\xD0\x9E\xD1\x82/tool.exe")});
    EXPECT_EQ(hash.exitCode, 1);
    EXPECT_THAT(hash.err, HasSubstr("The path of the hashed file cannot be written to the "
                                    "configuration file: \"\xD0\x9E\""));
    EXPECT_EQ(ReadFileBytes(cfg), before);

    // An import refuses the list whole and writes nothing.
    WriteFileBytes(dir / "list.json",
                   "[{\"type\": \"path\", \"path\": \"C:\\\\ok.exe\"},"
                   " {\"type\": \"path\", \"path\": \"C:\\\\\\u041e\\\\app.exe\"}]");
    const ToolRun imported = RunSigned({"import", Path("list.json"), "--to", Path("new.cfg")});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_THAT(imported.err, HasSubstr("list.json: entry 2 (C:\\\xD0\x9E\\app.exe): The path "
                                        "cannot be written to the configuration file"));
    EXPECT_THAT(imported.err, HasSubstr("; nothing was written"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.cfg"));
}

TEST_F(VelmoraCfgCodePage, TheOptionGoesOverTheEnvironmentAndABadSettingDoesNothing) {
    const std::string cfg = MadeByAdds("site.cfg");
    const std::string cyrillic = "C:\\\xD0\x9E\xD1\x82\\app.exe";
    const ToolRun byEnvironment = RunWith({"VELMORA_CODEPAGE=1251"}, {"add-path", cfg, cyrillic});
    ASSERT_EQ(byEnvironment.exitCode, 0) << byEnvironment.err;
    EXPECT_THAT(ReadFileBytes(cfg), HasSubstr("Application4_name=C:\\\xCE\xF2\\app.exe\r\n"));

    const ToolRun byOption = RunWith({"VELMORA_CODEPAGE=1251"},
                                     {"add-path", cfg, "C:\\\xD0\xB4.exe", "--codepage", "1252"});
    EXPECT_EQ(byOption.exitCode, 1);
    EXPECT_THAT(byOption.err, HasSubstr("is not a character of Windows-1252"));

    const ToolRun version =
        tool_testing::RunToolWithEnvironment({"--version"}, dir.Path(), {"VELMORA_CODEPAGE=1251"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, HasSubstr("\nconfiguration files in Windows-1251 (code page 1251, "
                                       "set by VELMORA_CODEPAGE)\n"));

    // A setting that cannot be taken: one line, exit 2, nothing done, whatever the command.
    const std::string before = ReadFileBytes(cfg);
    const ToolRun badEnvironment =
        RunWith({"VELMORA_CODEPAGE=cp1251"}, {"add-path", cfg, "C:\\y.exe"});
    EXPECT_EQ(badEnvironment.exitCode, 2);
    EXPECT_EQ(badEnvironment.err,
              "velmora-cfg: VELMORA_CODEPAGE: 'cp1251' is not a code page number (1252, 932, "
              "...)\n");
    const ToolRun badOption = RunVerifying({"show", cfg, "--codepage", "437"});
    EXPECT_EQ(badOption.exitCode, 2);
    EXPECT_EQ(badOption.out, "");
    EXPECT_THAT(badOption.err, HasSubstr("velmora-cfg: --codepage: code page 437 is not the ANSI "
                                         "code page of a Windows workstation"));
    EXPECT_EQ(ReadFileBytes(cfg), before);
    const ToolRun badVersion =
        tool_testing::RunToolWithEnvironment({"--version"}, dir.Path(), {"VELMORA_CODEPAGE=0"});
    EXPECT_EQ(badVersion.exitCode, 2);
    EXPECT_THAT(badVersion.out, HasSubstr("Windows-1252 (code page 1252, the default)"));
}

// Unicode in JSON, the code page in the file: a Windows-1252 "é" comes back as "é", and a byte
// the code page does not define as itself, through \udc81 (what Python's surrogateescape reads).
TEST_F(VelmoraCfgCodePage, ShowJsonAndImportGiveBackTheSameBytes) {
    const std::string original =
        HandMade("hand.cfg", {{"Applications", "2"},
                              {"Application1_name", "D:\\Caf\xE9\\tool \x80.exe"},
                              {"Application1_ruleType", "hash"},
                              {"Application1_ruleValue", "0x" + std::string(40, 'a')},
                              {"Application1_ruleSource", "D:\\Caf\xE9\\tool \x80.exe"},
                              {"Application1_CommandLine1", "tool \x93quoted\x94 \x81"},
                              {"Application1_CommandLines", "1"},
                              {"Application2_name",
                               "C:\\\xC6"
                               "ble\x8D\\app.exe"},
                              {"Application2_ruleType", "path"},
                              {"Application2_ruleValue",
                               "C:\\\xC6"
                               "ble\x8D\\app.exe"}});
    const ToolRun shown = RunVerifying({"show", original, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("\"D:\\\\Caf\\u00e9\\\\tool \\u20ac.exe\""));
    EXPECT_THAT(shown.out, HasSubstr("\"tool \\u201cquoted\\u201d \\udc81\""));
    EXPECT_THAT(shown.out, Not(HasSubstr("\\ufffd")));
    WriteFileBytes(dir / "list.json", shown.out);

    // Python reads the JSON back into the file's own bytes.
    const ToolRun python = RunPython({"-c", kJsonBytes, Path("list.json"), "cp1252"});
    ASSERT_EQ(python.exitCode, 0) << python.err;
    EXPECT_EQ(python.out,
              "443a5c436166e95c746f6f6c20802e657865\n"  // D:\Café\tool €.exe
              "746f6f6c209371756f746564942081\n"        // tool “quoted” \x81
              "433a5cc6626c658d5c6170702e657865\n");    // C:\Æble\x8D\app.exe

    const ToolRun imported = RunSigned({"import", Path("list.json"), "--to", Path("copy.cfg")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(ApplicationLines(Path("copy.cfg")), ApplicationLines(original));

    // diff shows the texts as the table does.
    const std::string changed =
        HandMade("changed.cfg", {{"Applications", "1"},
                                 {"Application1_name", "D:\\Caf\xE9\\tool \x80.exe"},
                                 {"Application1_ruleType", "hash"},
                                 {"Application1_ruleValue", "0x" + std::string(40, 'a')},
                                 {"Application1_ruleSource", "D:\\Caf\xE9\\tool \x80.exe"},
                                 {"Application1_CommandLine1", "tool \xE9"},
                                 {"Application1_CommandLines", "1"}});
    const ToolRun diff = RunVerifying({"diff", original, changed});
    EXPECT_EQ(diff.exitCode, 1);
    EXPECT_THAT(diff.out,
                HasSubstr("changed application 1 (D:\\Caf\xC3\xA9\\tool \xE2\x82\xAC.exe): hash "
                          "0x"));
    EXPECT_THAT(diff.out, HasSubstr("  - command line: tool \xE2\x80\x9Cquoted\xE2\x80\x9D "
                                    "\xE2\x9F\xA8"
                                    "81\xE2\x9F\xA9\n  + command line: tool \xC3\xA9\n"));

    // The table shows the undefined bytes as their values in angle brackets.
    const ToolRun table = RunVerifying({"show", original});
    EXPECT_THAT(table.out, HasSubstr("C:\\\xC3\x86"
                                     "ble\xE2\x9F\xA8"
                                     "8D\xE2\x9F\xA9\\app.exe"));
    EXPECT_THAT(table.out, HasSubstr("tool \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x9F\xA8"
                                     "81"
                                     "\xE2\x9F\xA9"));
}

// A console that stored the desktop's UTF-8 left names and paths that workstations read in
// Windows-1252 as other characters: lint warns, with the fix.
TEST_F(VelmoraCfgCodePage, LintWarnsOfUtf8TextInASingleByteCodePage) {
    const std::string cfg = MadeByAdds("site.cfg");
    // Written in UTF-8, as such a console did.
    ASSERT_EQ(
        RunSigned({"add-path", cfg, "C:\\B\xC3\xBCro\\app.exe", "--codepage", "65001"}).exitCode,
        0);
    const ToolRun lint = RunVerifying({"lint", cfg});
    EXPECT_EQ(lint.exitCode, 0) << "a warning";
    EXPECT_THAT(
        lint.out,
        HasSubstr(cfg + ": application 4 (C:\\B\xC3\x83\xC2\xBCro\\app.exe): warning "
                        "[utf8-text]: The name and rule value hold UTF-8 (\"\xC3\x83\xC2\xBC\" "
                        "for \"\xC3\xBC\"), which the workstations read in Windows-1252 "
                        "as the characters shown here: delete the application and add "
                        "it again with this console, which writes Windows-1252.\n"));
    EXPECT_EQ(RunVerifying({"lint", cfg, "--strict"}).exitCode, 1);
    const ToolRun json = RunVerifying({"lint", cfg, "--json"});
    EXPECT_THAT(json.out, HasSubstr("\"id\":\"utf8-text\""));
    // Where the workstations read UTF-8, it is what was meant.
    const ToolRun utf8 = RunVerifying({"lint", cfg, "--codepage", "65001"});
    EXPECT_EQ(utf8.exitCode, 0);
    EXPECT_THAT(utf8.out, Not(HasSubstr("utf8-text")));
}

}  // namespace
