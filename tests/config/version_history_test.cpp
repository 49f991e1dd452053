// The history of saved versions: each save keeps exactly what it replaces, with what was known of
// it; the limits drop the oldest and never the newest; a history that cannot be written never
// stops a save; a save that never finished leaves the version it was replacing to be found.
#include "config/version_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/open_document.h"
#include "config/replaced_version.h"
#include "platform/local_info.h"
#include "platform/locale_text.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;

namespace {

// Lists version ids in the order given, so whole lists compare at once.
std::vector<std::string> Ids(const std::vector<KeptVersion>& versions) {
    std::vector<std::string> ids;
    for (const KeptVersion& version : versions) ids.push_back(version.id);
    return ids;
}

// Facts for a Keep with only the replacement time set; the other facts keep their defaults.
VersionFacts At(int64_t seconds) {
    VersionFacts facts;
    facts.replacedAt = seconds;
    return facts;
}

// Saves go through the process's history, here one in a folder of the test's own.
class SavedVersionsTest : public testing::Test {
protected:
    // The history is process-wide; each test installs one under its own temporary folder, and
    // TearDown removes it so later tests start without one.
    void SetUp() override {
        SetVersionHistory(std::make_unique<VersionHistory>((dir / "history").string()));
        open.New();
    }
    void TearDown() override { SetVersionHistory(nullptr); }
    VersionHistory& History() { return *CurrentVersionHistory(); }
    std::string File() const { return (dir / "site.cfg").string(); }
    // Saves the open document to site.cfg, converting the path to wide text for
    // OpenDocument::Write.
    SaveResult Save() { return open.Write(platform::LocaleToWide(File())); }

    testing_support::KeyStateFixture noKeys;  // the default pair signs and verifies
    TempDir dir;
    OpenDocument open;
};

TEST_F(SavedVersionsTest, EachSaveKeepsExactlyTheFileItReplacesWithWhatWasKnownOfIt) {
    ASSERT_TRUE(Save().ok());
    EXPECT_TRUE(History().VersionsOf(File()).empty()) << "a first save replaces nothing";
    const std::string first = ReadFileBytes(File());

    ASSERT_TRUE(testing_support::AddPathRule(open, L"C:\\one.exe"));
    ASSERT_TRUE(testing_support::AddPathRule(open, L"C:\\two.exe"));
    ASSERT_TRUE(Save().ok());
    const std::string second = ReadFileBytes(File());
    // Removes one of the two rules, so the file the third save replaces held two applications.
    ASSERT_TRUE(open.DeleteApplication(1));
    const SaveResult third = Save();
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.historyProblem, "");

    const std::vector<KeptVersion> versions = History().VersionsOf(File());
    ASSERT_EQ(versions.size(), 2u);
    std::string bytes;
    ASSERT_TRUE(History().ReadVersion(File(), versions[0].id, bytes).ok());
    EXPECT_EQ(bytes, second) << "newest first";
    ASSERT_TRUE(History().ReadVersion(File(), versions[1].id, bytes).ok());
    EXPECT_EQ(bytes, first);

    // Each version records its application count and a summary of what the save that replaced it
    // changed: the first file gained two rules, the second lost one.
    EXPECT_EQ(versions[0].applications, 2);
    EXPECT_EQ(versions[0].summary, "1 removed");
    EXPECT_EQ(versions[1].applications, 0);
    EXPECT_EQ(versions[1].summary, "2 added");
    EXPECT_EQ(versions[0].size, second.size());
    // replacedBy is the current account name as locale text, and signer records the default key's
    // fingerprint, since no administrator's key is set.
    EXPECT_EQ(versions[0].replacedBy, platform::WideToLocale(platform::AccountName()));
    ASSERT_TRUE(versions[0].signer);
    EXPECT_TRUE(versions[0].signer->isDefault);
    EXPECT_EQ(versions[0].signer->fingerprint, SigningKeyInUse().fingerprint);

    // Saving the same bytes again replaces nothing worth keeping.
    ASSERT_TRUE(Save().ok());
    EXPECT_EQ(History().VersionsOf(File()).size(), 2u);
    EXPECT_FALSE(History().UnfinishedSaveOf(File())) << "every save here finished";
}

TEST_F(SavedVersionsTest, AFileThatDoesNotVerifyIsKeptAsItWas) {
    testing_support::WriteFileBytes(File(), "not a configuration file\r\n");
    ASSERT_TRUE(Save().ok());
    const std::vector<KeptVersion> versions = History().VersionsOf(File());
    ASSERT_EQ(versions.size(), 1u);
    // A file that does not verify has no signer, and -1 marks an application count that is not
    // known.
    EXPECT_FALSE(versions[0].signer);
    EXPECT_EQ(versions[0].applications, -1);
    std::string bytes;
    ASSERT_TRUE(History().ReadVersion(File(), versions[0].id, bytes).ok());
    EXPECT_EQ(bytes, "not a configuration file\r\n");
}

TEST_F(SavedVersionsTest, AHistoryThatCannotBeWrittenNeverStopsASave) {
    // A file where the history's folder should be.
    testing_support::WriteFileBytes(dir / "blocked", "");
    SetVersionHistory(std::make_unique<VersionHistory>((dir / "blocked" / "history").string()));
    // The first save replaces nothing, so the history is first used by the second save, which
    // still writes the file and reports the problem in historyProblem.
    ASSERT_TRUE(Save().ok());
    ASSERT_TRUE(testing_support::AddPathRule(open, L"C:\\one.exe"));
    const SaveResult saved = Save();
    ASSERT_TRUE(saved.ok());
    EXPECT_NE(saved.historyProblem, "");
    EXPECT_TRUE(OpenDocument::Read(platform::LocaleToWide(File()))) << "the new file is whole";
}

TEST(VersionHistory, ASaveThatNeverFinishedLeavesTheVersionItWasReplacing) {
    const TempDir dir;
    VersionHistory history((dir / "history").string());
    const std::string file = (dir / "site.cfg").string();
    // SaveFinished after Keep clears the mark, so nothing counts as unfinished.
    ASSERT_TRUE(history.Keep(file, "old bytes", At(1000)).ok());
    history.SaveFinished(file);
    EXPECT_FALSE(history.UnfinishedSaveOf(file));

    // Killed after keeping: the next Open can offer what the file held.
    ASSERT_TRUE(history.Keep(file, "newer bytes", At(2000)).ok());
    // Without SaveFinished the mark stays and names the version just kept.
    const std::optional<KeptVersion> unfinished = history.UnfinishedSaveOf(file);
    ASSERT_TRUE(unfinished);
    std::string bytes;
    ASSERT_TRUE(history.ReadVersion(file, unfinished->id, bytes).ok());
    EXPECT_EQ(bytes, "newer bytes");
    // The same bytes again are not kept twice, and the mark names the one kept.
    ASSERT_TRUE(history.Keep(file, "newer bytes", At(3000)).ok());
    EXPECT_EQ(history.VersionsOf(file).size(), 2u);
    EXPECT_EQ(history.UnfinishedSaveOf(file)->id, unfinished->id);
}

TEST(VersionHistory, KeepsEachFilesNewestAndItsYoungOnesAndDropsTheOldestBeyondTheTotal) {
    const TempDir dir;
    HistoryLimits limits;
    // Versions stay if they are among the newest two or younger than 100 seconds, and all files
    // together may hold at most 1 GiB.
    limits.keepCount = 2;
    limits.keepSeconds = 100;
    limits.maxTotalBytes = 1u << 30;
    VersionHistory history((dir / "history").string(), limits);
    const std::string file = (dir / "a.cfg").string();
    // Ages at the last keep (time 1000): 900, 850, 60, 10, 0.
    for (const int64_t at : {100, 150, 940, 990, 1000})
        ASSERT_TRUE(history.Keep(file, "bytes at " + std::to_string(at), At(at)).ok());
    std::vector<int64_t> times;
    for (const KeptVersion& version : history.VersionsOf(file)) times.push_back(version.replacedAt);
    // 1000 and 990 are the newest two; 940 is third but only 60 seconds old; 150 and 100 are
    // neither, so they go.
    EXPECT_EQ(times, (std::vector<int64_t>{1000, 990, 940})) << "the two old ones beyond two go";

    // The total bound, across files: the oldest go first, never the version just kept.
    limits.maxTotalBytes = 2500;
    VersionHistory bounded((dir / "bounded").string(), limits);
    const std::string other = (dir / "b.cfg").string();
    // Three 1000-byte keeps reach 3000 bytes, over 2500, so the oldest (file's at time 10) goes
    // and 2000 remain.
    ASSERT_TRUE(bounded.Keep(file, std::string(1000, 'a'), At(10)).ok());
    ASSERT_TRUE(bounded.Keep(other, std::string(1000, 'b'), At(20)).ok());
    ASSERT_TRUE(bounded.Keep(file, std::string(1000, 'c'), At(30)).ok());
    EXPECT_EQ(bounded.TotalSize(), 2000u);
    ASSERT_EQ(bounded.VersionsOf(file).size(), 1u);
    EXPECT_EQ(bounded.VersionsOf(file)[0].replacedAt, 30);
    EXPECT_EQ(bounded.VersionsOf(other).size(), 1u);
    // 5000 bytes alone pass the bound: other's version at 20 and file's at 30 go, oldest first,
    // and the new one stays although the total is still 5000.
    ASSERT_TRUE(bounded.Keep(other, std::string(5000, 'd'), At(40)).ok());
    EXPECT_EQ(Ids(bounded.VersionsOf(file)), std::vector<std::string>{});
    EXPECT_EQ(bounded.VersionsOf(other).size(), 1u) << "the version just kept stays, alone";
}

TEST(VersionHistory, FindsAVersionByPlaceOrIdAndReadsNothingOutsideItsFolder) {
    const TempDir dir;
    VersionHistory history((dir / "history").string());
    const std::string file = (dir / "site.cfg").string();
    ASSERT_TRUE(history.Keep(file, "first", At(1000)).ok());
    // Both keeps fall in second 1000, so their ids differ only in the counter at the end; the
    // later one is higher and listed first.
    ASSERT_TRUE(history.Keep(file, "second", At(1000)).ok());  // the same second
    const std::vector<KeptVersion> versions = history.VersionsOf(file);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].id, "19700101T001640Z-002");
    EXPECT_EQ(versions[1].id, "19700101T001640Z-001");

    struct Case {
        const char* asked;
        const char* found;  // nullptr: none
    } cases[] = {{"1", "19700101T001640Z-002"},
                 {"2", "19700101T001640Z-001"},
                 {"19700101T001640Z-001", "19700101T001640Z-001"},
                 {"3", nullptr},
                 {"0", nullptr},
                 {"", nullptr},
                 {"../history", nullptr}};
    // Places count from 1 for the newest and a full id finds itself; places out of range, empty
    // text and path-like text find nothing.
    for (const Case& c : cases) {
        const std::optional<KeptVersion> found = history.FindVersion(file, c.asked);
        EXPECT_EQ(found ? found->id : std::string("none"), c.found ? c.found : "none") << c.asked;
    }
    std::string bytes;
    // Ids that reach outside the history's folder, or name no kept version, are refused on read.
    EXPECT_FALSE(history.ReadVersion(file, "../../site", bytes).ok());
    EXPECT_FALSE(history.ReadVersion(file, "path", bytes).ok()) << "not a version";
}

TEST(VersionHistory, IsKeyedByTheFilesAbsolutePathThroughLinks) {
    const TempDir dir;
    VersionHistory history((dir / "history").string());
    const std::filesystem::path file = dir / "site.cfg";
    testing_support::WriteFileBytes(file, "x");
    std::error_code error;
    // Creating a link can fail on some systems; the error_code form keeps that from throwing, and
    // the check is then skipped.
    std::filesystem::create_symlink(file, dir / "link.cfg", error);
    if (!error) {
        EXPECT_EQ(history.FolderOf((dir / "link.cfg").string()), history.FolderOf(file.string()));
    }
    // sub does not exist, yet the path through sub/.. still maps to the same folder as the plain
    // path.
    EXPECT_EQ(history.FolderOf((dir / "sub" / ".." / "site.cfg").string()),
              history.FolderOf(file.string()));
    EXPECT_NE(history.FolderOf((dir / "other.cfg").string()), history.FolderOf(file.string()));

    // After a keep, outside Windows the history folder gives its owner all rights and nobody else
    // any.
    ASSERT_TRUE(history.Keep(file.string(), "x", At(1)).ok());
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(dir / "history").permissions(),
              std::filesystem::perms::owner_all);
#endif
}

TEST(VersionHistory, SizesAreShownInMebibytes) {
    // Small sizes show in whole KiB rounded up: 2300 bytes is about 2.25 KiB and shows as 3.
    EXPECT_EQ(SizeText(0), "0 KiB");
    EXPECT_EQ(SizeText(2300), "3 KiB");
    // 1536 KiB shows as 1.5 MiB with one decimal, while 200 MiB shows without one.
    EXPECT_EQ(SizeText(1536u * 1024), "1.5 MiB");
    EXPECT_EQ(SizeText(200u * 1024 * 1024), "200 MiB");
}

}  // namespace
