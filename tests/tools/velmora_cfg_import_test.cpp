// velmora-cfg import, run as built: a list imported makes the file that the same rules make one
// by one, and a list refused writes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"
#include "tests/tools/tool_test.h"

using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Adds PolicyPairs, which compares configurations by the key=value pairs that show --pairs prints
// after verifying, not by bytes, so files made at other moments or by other commands can compare
// equal.
class VelmoraCfgImport : public tool_testing::ToolTest {
protected:
    // The pairs of a verified file, in file order, without the two that stamp its making.
    Pairs PolicyPairs(const std::string& path) {
        const ToolRun run = RunVerifying({"show", "--pairs", path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Pairs pairs;
        // Splits the output at each newline and each line at its first '=', so a value may itself
        // hold '='.
        size_t start = 0;
        while (start < run.out.size()) {
            const size_t end = run.out.find('\n', start);
            const std::string line = run.out.substr(start, end - start);
            start = end + 1;
            const std::string key = line.substr(0, line.find('='));
            // Dropping the stamps lets a file made by import equal one made by adds.
            if (key != "GeneratedOn" && key != "GeneratedBy")
                pairs.emplace_back(key, line.substr(line.find('=') + 1));
        }
        return pairs;
    }
};

// Round trip: show --json of a file made by adds, imported into a new file, gives the same pairs.
TEST_F(VelmoraCfgImport, ShowJsonImportedIntoANewFileGivesTheSameDocument) {
    const std::string original = MadeByAdds("site.cfg");
    WriteFileBytes(dir / "list.json", RunVerifying({"show", original, "--json"}).out);
    const ToolRun imported = RunSigned({"import", Path("list.json"), "--to", Path("copy.cfg")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // The file MadeByAdds makes holds three applications, as this count shows.
    EXPECT_THAT(imported.out, HasSubstr("copy.cfg: 3 application(s) imported from "));
    EXPECT_EQ(PolicyPairs(Path("copy.cfg")), PolicyPairs(original));
}

// The CSV uses CRLF line ends and a quoted cell that spans a line break, with doubled quotes
// inside, giving the Vendor rule two command lines, b /x and A "quoted" /y; the equality holds
// only while these rows are the rules MadeByAdds adds, in its order.
TEST_F(VelmoraCfgImport, ACsvListMakesTheFileThatAddsMake) {
    const std::string byAdds = MadeByAdds("site.cfg");
    WriteFileBytes(dir / "apps.csv",
                   "type,path,ownership_check,recursive,executable,command_lines\r\n"
                   "path,%ProgramFiles%\\Vendor\\*,yes,yes,,\"b /x\r\nA \"\"quoted\"\" /y\"\r\n"
                   "hash,,,,tool.exe,\r\n"
                   "path,C:\\Tools\\app.exe,,,,\r\n");
    // Without --to, the list's name with .cfg.
    const ToolRun imported = RunSigned({"import", Path("apps.csv")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(PolicyPairs(Path("apps.cfg")), PolicyPairs(byAdds));
}

TEST_F(VelmoraCfgImport, AnExistingFileIsExtendedOnlyWhenItVerifies) {
    const std::string cfg = MadeByAdds("site.cfg");
    // One JSON entry whose path, once the C++ and JSON escapes are undone, is D:\new.exe.
    WriteFileBytes(dir / "more.json", "[{\"type\": \"path\", \"path\": \"D:\\\\new.exe\"}]");
    const ToolRun extended = RunSigned({"import", Path("more.json"), "--to", cfg});
    ASSERT_EQ(extended.exitCode, 0) << extended.err;
    Pairs pairs = PolicyPairs(cfg);
    // Appended after the three applications already there, as Application4.
    EXPECT_THAT(pairs, testing::Contains(Pairs::value_type{"Applications", "4"}));
    EXPECT_THAT(pairs, testing::Contains(Pairs::value_type{"Application4_name", "D:\\new.exe"}));

    std::string tampered = ReadFileBytes(cfg);
    // Ten characters replaced by ten, so only the content changes and the signature no longer
    // matches it; the import must then refuse and leave the tampered bytes as they are.
    tampered.replace(tampered.find("D:\\new.exe"), 10, "D:\\old.exe");
    WriteFileBytes(cfg, tampered);
    const ToolRun refused = RunSigned({"import", Path("more.json"), "--to", cfg});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("signature does not verify"));
    EXPECT_EQ(ReadFileBytes(cfg), tampered);
}

// One refused entry refuses the list, names the entry, and writes nothing: neither a new file
// nor a change to an existing one.
TEST_F(VelmoraCfgImport, OneRefusedEntryRefusesTheWholeListAndNamesIt) {
    // A valid first entry, so the refused one is entry 2 and the message must count entries to
    // name it.
    const std::string good = "{\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\ok.exe\"},\n";
    // 0x and 40 hexadecimal digits, the form a hash must take.
    const std::string hash40 = "0xa9993e364706816aba3e25717850c26c9cd0d89d";
    struct RefusedList {
        std::string name;
        std::string list;
        std::string message;
    };
    const RefusedList cases[] = {
        {"l.json", "[" + good + "{\"type\": \"path\", \"path\": \"C:\\\\To*ls\\\\a.exe\"}]",
         "entry 2 (C:\\To*ls\\a.exe): the path rule was refused"},
        {"l.json", "[" + good + "{\"type\": \"exe\", \"name\": \"x\"}]",
         "entry 2 (x): \"type\" must be hash or path, not \"exe\""},
        {"l.json", "[{\"path\": \"C:\\\\a.exe\"}]", "entry 1 (C:\\a.exe): \"type\" is missing"},
        {"l.json", "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\", \"name\": \"A\"}]",
         "entry 1 (A): \"name\" must be the rule's path (\"C:\\a.exe\")"},
        {"l.json",
         "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\", \"hash\": \"" + hash40 + "\"}]",
         "entry 1 (C:\\a.exe): a path rule takes no \"hash\", \"executable\" or \"source\""},
        {"l.json", "[{\"type\": \"hash\", \"hash\": \"0xabc\", \"source\": \"D:\\\\a.exe\"}]",
         "entry 1 (0xabc): \"hash\" must be 0x and 40 hexadecimal digits, not \"0xabc\""},
        {"l.json", "[{\"type\": \"hash\", \"hash\": \"" + hash40 + "\"}]",
         "a hash rule with \"hash\" needs \"source\""},
        {"l.json", "[{\"type\": \"hash\", \"executable\": \"missing.exe\"}]",
         "entry 1 (missing.exe): could not calculate the file hash of "},
        {"l.json", "[{\"type\": \"hash\", \"source\": \"D:\\\\a.exe\"}]",
         "a hash rule needs either \"hash\" or \"executable\""},
        {"l.json",
         "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\", \"command_lines\": [\"" +
             std::string(513, 'c') + "\"]}]",
         "entry 1 (C:\\a.exe): "},
        {"l.json", "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\", \"command_lines\": [\"\"]}]",
         "entry 1 (C:\\a.exe): a command line is empty"},
        {"l.json", "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\\ry\"}]",
         "contains a line break or a zero character"},
        {"l.json", "[" + good + "{\"type\": \"path\", \"path\": 1}]",
         "entry 2 (no name): \"path\" must be a string (line 2, column 26)"},
        {"l.csv",
         "type,path,command_lines\npath,C:\\Tools\\ok.exe,\"a\nb\"\npath,C:\\To*ls\\a.exe,\n",
         "line 4: the path rule was refused"},
        // A recursive rule over a whole system folder: lint's error, not the path check's.
        {"l.json",
         "[" + good +
             "{\"type\": \"path\", \"path\": \"%ProgramFiles%\\\\*\", "
             "\"recursive\": true}]",
         "the import was refused: lint finds 1 error(s) in the result (above); nothing was "
         "written"},
    };
    // An existing file as second target, to show that a refused list leaves it byte for byte as it
    // was.
    const std::string existing = MadeByAdds("site.cfg");
    const std::string before = ReadFileBytes(existing);
    for (const RefusedList& c : cases) {
        WriteFileBytes(dir / c.name, c.list);
        // Each list goes to a new file and to the existing one; both must exit 1, print nothing to
        // standard output and say nothing was written.
        for (const std::string& target : {Path("new.cfg"), existing}) {
            const ToolRun run = RunSigned({"import", Path(c.name), "--to", target});
            EXPECT_EQ(run.exitCode, 1) << c.list;
            EXPECT_THAT(run.err, HasSubstr(c.message)) << c.list;
            EXPECT_THAT(run.err, HasSubstr("nothing was written")) << c.list;
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
        // Checked after both targets, so neither attempt left new.cfg behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "new.cfg")) << c.list;
        EXPECT_EQ(ReadFileBytes(existing), before) << c.list;
    }
}

// Configuration management runs the same import on every run: the same list again writes
// nothing and says so, and what is there already is skipped and counted.
TEST_F(VelmoraCfgImport, TheSameListAgainChangesNothingAndWhatIsThereIsSkipped) {
    // Two entries with no closing bracket, so three.json can append more to the same text.
    const std::string two =
        "[{\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\a.exe\", \"command_lines\": [\"a "
        "/x\"]},\n"
        " {\"type\": \"hash\", \"hash\": \"0xA9993E364706816ABA3E25717850C26C9CD0D89D\",\n"
        "  \"source\": \"D:\\\\b.exe\"}";
    WriteFileBytes(dir / "two.json", two + "]");
    const std::string cfg = Path("site.cfg");
    const ToolRun first = RunSigned({"import", Path("two.json"), "--to", cfg});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string built = ReadFileBytes(cfg);

    const ToolRun again = RunSigned({"import", Path("two.json"), "--to", cfg});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // Exit 0, not an error, and the message counts the 2 applications the file already holds.
    EXPECT_EQ(again.out, cfg + ": nothing to change: " + cfg + " holds the 2 application(s) of " +
                             Path("two.json") + " already\n");
    EXPECT_EQ(ReadFileBytes(cfg), built);

    // One more entry, and the first again (the hash in other letters): one added, two skipped.
    WriteFileBytes(dir / "three.json",
                   two +
                       ",\n {\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\c.exe\"},\n"
                       " {\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\a.exe\",\n"
                       "  \"command_lines\": [\"a /x\"]}]");
    // three.json holds four entries: a.exe, the hash, c.exe and a.exe again; only c.exe is new, so
    // 1 is imported and 3 skipped, and the file grows from 2 applications to 3.
    const ToolRun more = RunSigned({"import", Path("three.json"), "--to", cfg});
    ASSERT_EQ(more.exitCode, 0) << more.err;
    EXPECT_THAT(more.out, testing::EndsWith(cfg + ": 1 application(s) imported from " +
                                            Path("three.json") + ", 3 skipped: already there\n"));
    EXPECT_THAT(PolicyPairs(cfg), testing::Contains(Pairs::value_type{"Applications", "3"}));
    const std::string extended = ReadFileBytes(cfg);
    // A third run finds everything there and leaves the bytes alone.
    EXPECT_EQ(RunSigned({"import", Path("three.json"), "--to", cfg}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(cfg), extended);
}

// Skipping a rule the file holds with other command lines would drop what the list says.
TEST_F(VelmoraCfgImport, ARuleThereWithOtherCommandLinesIsRefusedNotSkipped) {
    // app.exe is the third application of MadeByAdds; the list gives it another command line, and
    // the error says which application it matches and points to --replace.
    const std::string cfg = MadeByAdds("site.cfg");
    const std::string before = ReadFileBytes(cfg);
    WriteFileBytes(dir / "l.json",
                   "[{\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\app.exe\",\n"
                   "  \"command_lines\": [\"app.exe /new\"]}]");
    const ToolRun run = RunSigned({"import", Path("l.json"), "--to", cfg});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, Path("l.json") +
                           ": entry 1 (C:\\Tools\\app.exe): the same rule is application 3 "
                           "already, with another name or other command lines (--replace makes "
                           "the file hold the list's); nothing was written\n");
    EXPECT_EQ(ReadFileBytes(cfg), before);
}

// --replace: the file holds exactly the list, in the list's order, and is written only when its
// applications differ from the list's.
TEST_F(VelmoraCfgImport, ReplaceMakesTheFileHoldExactlyTheListAndWritesOnlyChanges) {
    // Against the file's rules: D:\new.exe is added, Vendor\* removed, app.exe changed by its
    // command line and tool.exe kept, hence 1 added, 1 removed, 1 changed.
    const std::string cfg = MadeByAdds("site.cfg");  // Vendor\*, tool.exe, C:\Tools\app.exe
    WriteFileBytes(dir / "list.json",
                   "[{\"type\": \"path\", \"path\": \"D:\\\\new.exe\"},\n"
                   " {\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\app.exe\",\n"
                   "  \"command_lines\": [\"app.exe /now\"]},\n"
                   " {\"type\": \"hash\", \"executable\": \"tool.exe\"}]");
    const ToolRun replaced = RunSigned({"import", Path("list.json"), "--to", cfg, "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_THAT(replaced.out, HasSubstr(cfg + ": holds the 3 application(s) of " +
                                        Path("list.json") + ": 1 added, 1 removed, 1 changed\n"));
    const Pairs pairs = PolicyPairs(cfg);
    // Looks a key up in the pairs, returning <missing> when it is absent so the Application4 check
    // can compare a string.
    const auto value = [&](const std::string& key) {
        for (const auto& [k, v] : pairs)
            if (k == key) return v;
        return std::string("<missing>");
    };
    EXPECT_EQ(value("Applications"), "3");
    EXPECT_EQ(value("Application1_name"), "D:\\new.exe");
    EXPECT_EQ(value("Application2_name"), "C:\\Tools\\app.exe");
    EXPECT_EQ(value("Application2_CommandLine1"), "app.exe /now");
    // A hash rule made from an executable is named by the executable's full path in dir, where the
    // tool runs.
    EXPECT_EQ(value("Application3_name"), (dir / "tool.exe").string());
    EXPECT_EQ(value("Application4_name"), "<missing>");
    EXPECT_EQ(value("ProductName"), "Velmora Professional") << "the header stays";

    // Again, and in another order: the same applications, nothing to write.
    const std::string written = ReadFileBytes(cfg);
    // The first pass repeats list.json, the second gives the same entries in reverse order;
    // neither writes, so order alone is not a change under --replace. reordered.json is written on
    // each pass, before the second pass reads it.
    for (const char* list : {"list.json", "reordered.json"}) {
        WriteFileBytes(dir / "reordered.json",
                       "[{\"type\": \"hash\", \"executable\": \"tool.exe\"},\n"
                       " {\"type\": \"path\", \"path\": \"C:\\\\Tools\\\\app.exe\",\n"
                       "  \"command_lines\": [\"app.exe /now\"]},\n"
                       " {\"type\": \"path\", \"path\": \"D:\\\\new.exe\"}]");
        const ToolRun again = RunSigned({"import", Path(list), "--to", cfg, "--replace"});
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_THAT(again.out, HasSubstr(cfg + ": nothing to change"));
        EXPECT_EQ(ReadFileBytes(cfg), written) << list;
    }

    // A file that does not exist yet is made from the list.
    const ToolRun fresh =
        RunSigned({"import", Path("list.json"), "--to", Path("new.cfg"), "--replace"});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(RunVerifying({"diff", cfg, Path("new.cfg")}).out.find("application"),
              std::string::npos)
        << "the same applications as the replaced file";
}

// A file signed with the default key moves to the administrator's key when that key is at hand,
// even when the list brings nothing new.
TEST_F(VelmoraCfgImport, AFileSignedWithTheDefaultKeyIsSignedAgainWithTheAdministrators) {
    WriteFileBytes(dir / "l.json", "[{\"type\": \"path\", \"path\": \"C:\\\\a.exe\"}]");
    const std::string cfg = Path("site.cfg");
    // Run carries no administrator key, so this file is signed with the default key and verifying
    // it with the administrator's public key fails with exit 1.
    ASSERT_EQ(Run({"import", Path("l.json"), "--to", cfg}).exitCode, 0);  // the default key
    EXPECT_EQ(RunVerifying({"verify", cfg}).exitCode, 1);
    const ToolRun moved = RunSigned({"import", Path("l.json"), "--to", cfg});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    // Nothing is imported, yet the file is rewritten with the administrator's signature, which now
    // verifies.
    EXPECT_THAT(moved.out, HasSubstr("0 application(s) imported"));
    EXPECT_EQ(RunVerifying({"verify", cfg}).exitCode, 0);
    // Once moved, the same import has nothing left to change.
    EXPECT_THAT(RunSigned({"import", Path("l.json"), "--to", cfg}).out,
                HasSubstr("nothing to change"));
}

// The same name l.txt carries JSON and CSV alike; each error gives its place, and no file is made.
TEST_F(VelmoraCfgImport, AHostileListIsRefusedWithItsPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(100000, '['), "line 1, column 65: nested deeper than 64 levels"},
        {"[{\"type\": \"path\",\n  \"path\": \"C:\\\\a.exe\"",
         "line 2, column 22: the text ends "
         "inside an object"},
        {"[\"\xff\"]", "line 1, column 3: a string holds bytes that are not UTF-8"},
        {"type,path\n\"open", "line 2: a quoted field is not closed"},
    };
    for (const auto& [list, message] : cases) {
        WriteFileBytes(dir / "l.txt", list);
        const ToolRun run = RunSigned({"import", Path("l.txt"), "--to", Path("new.cfg")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(Path("l.txt") + ": " + message));
        EXPECT_FALSE(std::filesystem::exists(dir / "new.cfg"));
    }
    // The list's own name, were it given no --to, would be replaced by the configuration.
    WriteFileBytes(dir / "list.cfg", "[]");
    // Without --to the configuration would be list.cfg, the list itself, so the command is refused
    // with exit 2 and the list is left as it was.
    EXPECT_EQ(RunSigned({"import", Path("list.cfg")}).exitCode, 2);
    EXPECT_EQ(ReadFileBytes(dir / "list.cfg"), "[]");
}

}  // namespace
