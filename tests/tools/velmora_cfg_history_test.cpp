// velmora-cfg's history and restore, run as built: every edit keeps the file it replaces, and a
// version comes back byte for byte, verified first, through a save that keeps what it replaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/json_reader.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"
#include "tests/tools/tool_test.h"

using testing::HasSubstr;
using testing_support::ParseJson;
using testing_support::ReadFileBytes;
using tool_testing::AdministratorFingerprint;
using tool_testing::ToolRun;

namespace {

class VelmoraCfgHistory : public tool_testing::ToolTest {};

// Three saves, new and two adds, give two kept versions, the files the adds replaced: listed
// newest first, version 1 is one and version 2 the empty file.
TEST_F(VelmoraCfgHistory, EditsKeepWhatTheyReplaceAndRestoreWritesAVersionBackExactly) {
    const std::string file = Path("site.cfg");
    ASSERT_EQ(RunSigned({"new", file}).exitCode, 0);
    const std::string empty = ReadFileBytes(file);
    ASSERT_EQ(RunSigned({"add-path", file, "%SystemRoot%\\notepad.exe"}).exitCode, 0);
    const std::string one = ReadFileBytes(file);
    ASSERT_EQ(RunSigned({"add-path", file, "C:\\Tools\\app.exe"}).exitCode, 0);
    const std::string two = ReadFileBytes(file);

    const ToolRun listed = Run({"history", file});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Each version's line ends with what the save that replaced it did: one was replaced by the
    // second add, hence then: 1 added.
    EXPECT_THAT(listed.out, HasSubstr(file + ": 2 versions kept (the history holds "));
    EXPECT_THAT(listed.out, HasSubstr("signed with the administrator's key (fingerprint " +
                                      AdministratorFingerprint() + "); 1 application; " +
                                      std::to_string(one.size()) + " bytes\n    then: 1 added\n"));

    const ToolRun json = Run({"history", file, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const testing_support::JsonValue report = ParseJson(json.out);
    EXPECT_EQ(report["file"].String(), file);
    // The history's size limit, 200 MiB, that is 209715200 bytes.
    EXPECT_EQ(report["history_limit_bytes"].Number(), 200.0 * 1024 * 1024);
    const testing_support::JsonArray& versions = report["versions"].Array();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0]["version"].Number(), 1);
    EXPECT_EQ(versions[0]["applications"].Number(), 1);
    EXPECT_EQ(versions[0]["key"].String(), "administrator");
    EXPECT_EQ(versions[0]["fingerprint"].String(), AdministratorFingerprint());
    EXPECT_EQ(versions[0]["summary"].String(), "1 added");
    // Version 2 is the empty file that new wrote.
    EXPECT_EQ(versions[1]["applications"].Number(), 0);

    // Version 1 back over the file, as it was; what it replaced is kept in turn.
    const ToolRun restored = RunVerifying({"restore", file, "1"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_THAT(restored.out, HasSubstr("restored, verified with the administrator's key"));
    // Byte for byte the file the second add replaced.
    EXPECT_EQ(ReadFileBytes(file), one);
    EXPECT_EQ(RunVerifying({"verify", file}).exitCode, 0);
    const ToolRun after = Run({"history", file, "--json"});
    const testing_support::JsonValue afterReport = ParseJson(after.out);
    const testing_support::JsonArray& now = afterReport["versions"].Array();
    // The restore kept two in turn, so there are three versions: two, one, empty; two's summary is
    // 1 removed, what the restore to one did.
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0]["summary"].String(), "1 removed");
    EXPECT_EQ(now[0]["size"].Number(), static_cast<double>(two.size()));

    // By id, to another file; the file itself stays as it is.
    const std::string out = Path("out.cfg");
    // now[2] is the oldest, the empty file, named by its id instead of its number; with --to only
    // out is written and file still holds one.
    const std::string oldest = now[2]["id"].String();
    ASSERT_EQ(RunVerifying({"restore", file, oldest, "--to", out}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(out), empty);
    EXPECT_EQ(ReadFileBytes(file), one);
}

TEST_F(VelmoraCfgHistory, ARestoreThatCannotBeDoneWritesNothing) {
    const std::string file = Path("site.cfg");
    ASSERT_EQ(RunSigned({"new", file}).exitCode, 0);
    ASSERT_EQ(RunSigned({"add-path", file, "C:\\Tools\\app.exe"}).exitCode, 0);
    const std::string before = ReadFileBytes(file);

    // After new and one add the history holds one version, so 9 does not exist; the message names
    // the file and says nothing was written.
    const ToolRun missing = RunVerifying({"restore", file, "9"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, file +
                               ": has no version 9 in the history (velmora-cfg history lists "
                               "them); nothing was written\n");
    // Signed with the administrator's key, checked against another: it does not verify.
    const ToolRun other = Run({"restore", file, "1", "--public-key",
                               std::string(VELMORA_TEST_DATA) + "/keys/rsa3072-public.der"});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_THAT(other.err, HasSubstr("; nothing was written\n"));
    // Neither refused restore touched the file.
    EXPECT_EQ(ReadFileBytes(file), before);

    const ToolRun none = Run({"history", Path("never-saved.cfg")});
    EXPECT_EQ(none.exitCode, 0);
    // Only the text before " (" is compared, since the rest of the line is not pinned here; a file
    // never saved has no history yet still exits 0.
    EXPECT_EQ(none.out.substr(0, none.out.find(" (")),
              Path("never-saved.cfg") + ": 0 versions kept");
}

}  // namespace
