// velmora-cfg add-hash with several executables and folders: one line per file, known hashes
// skipped, one signed save, and nothing written when a file fails or nothing is new.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {
// Expected rule values, "0x" and 40 hexadecimal digits, for the fixture's file contents; the tests
// pair each with the files holding those bytes, so abc.exe and vendor/setup.EXE share one value.
const std::string kSha1OfAbc = "0xa9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha1OfEmpty = "0xda39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string kSha1OfMz = "0x439baa1b33514fb81632aaf44d16a9378c5664fc";

class VelmoraCfgAddHashes : public testing::Test {
protected:
    // Builds the tree the batch walks: abc.exe and vendor/setup.EXE hold the same bytes, so the
    // later one is a duplicate; readme.txt is dropped by --ext; and tool.com shows that ".COM" in
    // --ext matches a lower-case extension.
    VelmoraCfgAddHashes() {
        for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"abc.exe", "abc"},
                 {"vendor/setup.EXE", "abc"},
                 {"vendor/bin/empty.exe", ""},
                 {"vendor/bin/readme.txt", "text"},
                 {"vendor/tool.com", "MZ"}}) {
            // Nested names need their parent folders first, so the folders are made before each
            // write.
            std::filesystem::create_directories((dir / name).parent_path());
            WriteFileBytes(dir / name, bytes);
        }
    }

    // Kept here because this fixture derives from testing::Test, not ToolTest; it runs in dir, so
    // relative names resolve inside it.
    ToolRun RunSigned(const std::vector<std::string>& arguments) {
        return tool_testing::RunTool(With(arguments, AdministratorKeys()), dir.Path());
    }

    // The applications' hashes and sources as the console reads the file.
    std::vector<std::string> Applications() {
        CConfigManager document;
        const std::string key = ReadFileBytes(AdministratorPublicKeyPath());
        document.SetFileName(cfg);
        document.SetAdministratorPublicKey({key.begin(), key.end()});
        // Held while loading, so any message the load raises gets a scripted answer.
        const testing_support::ScriptedMessages messages;
        EXPECT_TRUE(document.LoadFromFile());
        std::vector<std::string> rules;
        for (int32_t app = 1; app <= document.GetApplicationCount(); ++app) {
            std::string value, source, name;
            document.GetAppRuleValue(app, value);
            document.GetAppRuleSource(app, source);
            document.GetAppName(app, name);
            // A hash rule is named after its source, the hashed file's full path, so the two must
            // match.
            EXPECT_EQ(name, source);
            rules.push_back(value + " " + source);
        }
        return rules;
    }

    // make_preferred gives the platform's separators, so the expected text matches the paths the
    // tool prints.
    std::string At(const std::string& name) const { return (dir / name).make_preferred().string(); }

    TempDir dir;
    // Declared after dir because members are built in declaration order; placed before it, this
    // would read a TempDir not yet made.
    const std::string cfg = (dir / "site.cfg").string();
};
}  // namespace

TEST_F(VelmoraCfgAddHashes, AddsEachNewHashOnceAndSavesOnce) {
    ASSERT_EQ(RunSigned({"new", cfg}).exitCode, 0);
    // empty.exe becomes application 1 first, so the batch must meet a hash that is already in the
    // file.
    ASSERT_EQ(RunSigned({"add-hash", cfg, "vendor/bin/empty.exe"}).exitCode, 0);

    const ToolRun added =
        RunSigned({"add-hash", cfg, "abc.exe", "--recursive", "vendor", "--ext", "exe,.COM"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.err, "");
    // Only the text before the "done." line is compared, because the signing line after it carries
    // the key's fingerprint. Trace: abc.exe is new and becomes 2; empty.exe matches 1; setup.EXE
    // matches the 2 just added in this batch; tool.com becomes 3. Named files come before the
    // walked folder, which is taken in path order.
    EXPECT_EQ(added.out.substr(0, added.out.find(cfg + ": done.")),
              At("abc.exe") + ": added as application 2\n" +  //
                  At("vendor/bin/empty.exe") + ": skipped: the same hash is application 1\n" +
                  At("vendor/setup.EXE") + ": skipped: the same hash is application 2\n" +
                  At("vendor/tool.com") + ": added as application 3\n");
    EXPECT_THAT(added.out, HasSubstr(cfg + ": signed with the administrator's key"));
    EXPECT_EQ(Applications(),
              (std::vector<std::string>{kSha1OfEmpty + " " + At("vendor/bin/empty.exe"),
                                        kSha1OfAbc + " " + At("abc.exe"),
                                        kSha1OfMz + " " + At("vendor/tool.com")}));

    // The same command again finds nothing new, and leaves the file as it is.
    const std::string before = ReadFileBytes(cfg);
    // Run again without --ext, every candidate is already known.
    const ToolRun again = RunSigned({"add-hash", cfg, "abc.exe", "--recursive", "vendor"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr(cfg + ": nothing new to add; the file was not changed\n"));
    EXPECT_EQ(ReadFileBytes(cfg), before);
}

TEST_F(VelmoraCfgAddHashes, AFileThatCannotBeReadLeavesTheConfigurationUnchanged) {
    ASSERT_EQ(RunSigned({"new", cfg}).exitCode, 0);
    const std::string before = ReadFileBytes(cfg);
    // missing.exe fails, but the others are still hashed and reported, so one run lists every
    // problem.
    const ToolRun run = RunSigned({"add-hash", cfg, "abc.exe", "missing.exe", "vendor/tool.com"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, At("abc.exe") + ": added as application 1\n" + At("vendor/tool.com") +
                           ": added as application 2\n");
    // The summary counts the failures and the files that could be added, and names the
    // configuration file.
    EXPECT_EQ(run.err, At("missing.exe") +
                           ": could not calculate the file hash: the file cannot be read: " +
                           testing_support::MissingFileReason() + "\n" + cfg +
                           ": 1 of the files could not be added (2 could); the file was not "
                           "changed\n");
    EXPECT_EQ(ReadFileBytes(cfg), before);
}

// Words that cannot form a batch are usage errors: exit 2 and nothing written.
TEST_F(VelmoraCfgAddHashes, RefusesWordsThatDoNotMakeABatch) {
    ASSERT_EQ(RunSigned({"new", cfg}).exitCode, 0);
    const std::string before = ReadFileBytes(cfg);
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"add-hash", cfg}, "expects FILE EXE... or --recursive DIR"},
        {{"add-hash", cfg, "abc.exe", "--ext", ".com"},
         "--ext chooses the files of --recursive DIR"},
        {{"add-hash", cfg, "abc.exe", "vendor/tool.com", "--command-line", "/x"},
         "--command-line is for a single EXE"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunSigned(c.words);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(std::string("velmora-cfg add-hash: ") + c.problem));
        EXPECT_EQ(ReadFileBytes(cfg), before);
    }
}
