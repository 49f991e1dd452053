// The open document: its name, flag and history move together with New, Open and Write, the
// flag follows the history back to the point last saved, and what fails changes nothing.
#include "config/open_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/rule.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

std::string TestKey(const char* name) {
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/keys/" + name);
}

void MakePathRule(CRule& rule, const std::wstring& path) {
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(path);
    rule.EncodePath();
}

bool Add(OpenDocument& open, const std::wstring& path) {
    CRule rule;
    MakePathRule(rule, path);
    return open.AddApplication(rule);
}

bool Replace(OpenDocument& open, int32_t app, const std::wstring& path) {
    CRule rule;
    MakePathRule(rule, path);
    return open.ReplaceApplication(app, rule);
}

class OpenDocumentTest : public testing::Test {
protected:
    std::vector<std::string> Lines() const {
        return testing_support::PairLines(open.Document()->Pairs());
    }
    std::wstring Path(const char* name) const { return (dir / name).wstring(); }
    // A new document with applications, written to name and opened from there.
    void OpenWritten(const char* name, int applications) {
        OpenDocument writer;
        writer.New();
        for (int app = 1; app <= applications; ++app)
            ASSERT_TRUE(Add(writer, L"C:\\app" + std::to_wstring(app)));
        ASSERT_TRUE(writer.Write(Path(name)).ok());
        ASSERT_TRUE(open.Open(Path(name)));
    }

    testing_support::KeyStateFixture noKeys;  // the default pair signs and verifies
    TempDir dir;
    OpenDocument open;
};

TEST_F(OpenDocumentTest, NewOpenAndWriteNameTheDocumentAndClearTheHistory) {
    EXPECT_EQ(open.Document(), nullptr);
    open.New();
    ASSERT_NE(open.Document(), nullptr);
    EXPECT_EQ(open.Document()->Pairs().size(), 5u);  // the header of a new file
    EXPECT_EQ(open.Path(), L"");
    EXPECT_EQ(open.Title(), L"<untitled>");
    EXPECT_FALSE(open.IsModified());

    ASSERT_TRUE(Add(open, L"C:\\a.exe"));
    EXPECT_TRUE(open.IsModified());
    const SaveResult written = open.Write(Path("site.cfg"));
    ASSERT_TRUE(written.ok()) << written.reason;
    EXPECT_EQ(open.Path(), Path("site.cfg"));
    EXPECT_EQ(open.Title(), L"site.cfg");
    EXPECT_FALSE(open.IsModified());
    EXPECT_TRUE(open.History().CanUndo()) << "a save keeps the history";
    const std::vector<std::string> saved = Lines();

    open.New();
    EXPECT_EQ(open.Path(), L"");
    EXPECT_FALSE(open.History().CanUndo());

    ASSERT_TRUE(open.Open(Path("site.cfg")));
    EXPECT_EQ(open.Title(), L"site.cfg");
    EXPECT_FALSE(open.IsModified());
    EXPECT_FALSE(open.History().CanUndo());
    EXPECT_EQ(Lines(), saved);
}

// Each change is one step; the flag is whether the history stands at the point last saved (or
// opened), whichever way undo and redo came there. A copy written elsewhere moves nothing.
TEST_F(OpenDocumentTest, TheFlagFollowsTheHistoryToTheSavedPoint) {
    OpenWritten("site.cfg", 3);
    const std::vector<std::string> opened = Lines();
    const auto mark = [&](bool modified) {
        open.SetModified(modified);
        return true;
    };
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool modified;
    };
    const std::vector<Step> steps = {
        {"add", [&] { return Add(open, L"C:\\new.exe"); }, true},
        {"undo to the opened state", [&] { return open.Undo().has_value(); }, false},
        {"redo", [&] { return open.Redo().has_value(); }, true},
        {"edit", [&] { return Replace(open, 1, L"C:\\edited.exe"); }, true},
        {"copy", [&] { return open.WriteCopy(Path("copy.cfg")).ok(); }, true},
        {"save", [&] { return open.Write(Path("site.cfg")).ok(); }, false},
        {"undo the edit", [&] { return open.Undo().has_value(); }, true},
        {"redo the edit", [&] { return open.Redo().has_value(); }, false},
        {"delete", [&] { return open.DeleteApplication(2); }, true},
        {"marked saved", [&] { return mark(false); }, false},
        {"marked modified", [&] { return mark(true); }, true},
        {"undo the delete", [&] { return open.Undo().has_value(); }, true},
        {"redo to the marked point", [&] { return open.Redo().has_value(); }, false},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.act()) << step.what;
        EXPECT_EQ(open.IsModified(), step.modified) << step.what;
        EXPECT_EQ(open.Path(), Path("site.cfg")) << step.what;
    }
    while (open.Undo()) {
    }
    EXPECT_EQ(Lines(), opened) << "every step taken back";
}

// An edit whose record the document refuses is no step and changes no flag.
TEST_F(OpenDocumentTest, ARefusedChangeLeavesDocumentHistoryAndFlag) {
    OpenWritten("site.cfg", 2);
    const std::vector<std::string> before = Lines();
    CRule broken;
    MakePathRule(broken, L"C:\\b.exe");
    broken.AddCommandLine(L"first\r\nsecond");
    std::wstring refusal;
    EXPECT_FALSE(open.ReplaceApplication(1, broken, &refusal));
    EXPECT_FALSE(refusal.empty());
    EXPECT_FALSE(open.AddApplication(broken));
    EXPECT_EQ(Lines(), before);
    EXPECT_FALSE(open.History().CanUndo());
    EXPECT_FALSE(open.IsModified());
}

TEST_F(OpenDocumentTest, AFailedWriteKeepsNameAndFlag) {
    OpenWritten("site.cfg", 1);
    ASSERT_TRUE(Add(open, L"C:\\new.exe"));
    const std::wstring missing = Path("no such folder/site.cfg");
    const SaveResult failed = open.Write(missing);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.status, SaveResult::WriteFailed);
    EXPECT_EQ(open.Path(), Path("site.cfg"));
    EXPECT_TRUE(open.IsModified());
    ASSERT_TRUE(open.Undo());
    EXPECT_FALSE(open.IsModified()) << "the saved point is where it was";
}

TEST_F(OpenDocumentTest, AFailedOpenKeepsThePreviousDocument) {
    OpenWritten("site.cfg", 2);
    ASSERT_TRUE(Add(open, L"C:\\new.exe"));
    const CConfigManager* before = open.Document();
    const std::vector<std::string> lines = Lines();
    testing_support::WriteFileBytes(dir / "unsigned.cfg", "ProductName=x\r\n");

    LoadResult failure;
    EXPECT_FALSE(open.Open(Path("unsigned.cfg"), {}, &failure));
    EXPECT_EQ(failure.status, LoadResult::NoSignatureLine);
    EXPECT_EQ(failure.path, (dir / "unsigned.cfg").string());
    EXPECT_EQ(open.Document(), before);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(open.Path(), Path("site.cfg"));
    EXPECT_TRUE(open.IsModified());
    EXPECT_TRUE(open.History().CanUndo());
}

// A file the default key signed, opened while the administrator's key is in use, is to be signed
// again: modified from the start, and no undo finds a state that needs no saving.
TEST_F(OpenDocumentTest, AFileToBeSignedAgainStaysModifiedUntilWritten) {
    OpenDocument writer;
    writer.New();
    ASSERT_TRUE(Add(writer, L"C:\\a.exe"));
    ASSERT_TRUE(writer.Write(Path("site.cfg")).ok());

    noKeys.Install(TestKey("rsa2048-private.der"), TestKey("rsa2048-public.der"));
    ASSERT_TRUE(open.Open(Path("site.cfg")));
    EXPECT_TRUE(open.Document()->IsSignedWithDefaultKey());
    EXPECT_TRUE(open.IsModified());
    ASSERT_TRUE(Add(open, L"C:\\b.exe"));
    ASSERT_TRUE(open.Undo());
    EXPECT_TRUE(open.IsModified());

    ASSERT_TRUE(open.Write(Path("site.cfg")).ok());
    EXPECT_FALSE(open.IsModified());
    OpenDocument reopened;
    ASSERT_TRUE(reopened.Open(Path("site.cfg")));
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_TRUE(reopened.Document()->IsSignedWithAdministratorKey());
}

TEST(DocumentTitle, IsTheFileNameOfThePath) {
    const struct {
        std::wstring path, title;
    } cases[] = {
        {L"", L"<untitled>"},
        {L"site.cfg", L"site.cfg"},
        {L"/srv/policies/site.cfg", L"site.cfg"},
#ifdef _WIN32
        {L"C:\\Policies\\site.cfg", L"site.cfg"},
        {L"C:site.cfg", L"site.cfg"},
#else
        {L"/srv/a\\b.cfg", L"a\\b.cfg"},  // a backslash is part of a Linux file name
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentTitle(c.path), c.title) << c.path;
}

}  // namespace

// What another program writes between Open and Save is never replaced unasked, and the
// document's own saves never count as someone else's.
TEST_F(OpenDocumentTest, WriteRefusesItsFileChangedOnDiskUnlessToldToOverwrite) {
    OpenWritten("site.cfg", 1);
    EXPECT_FALSE(open.ChangedOnDisk());
    for (const wchar_t* app : {L"C:\\mine.exe", L"C:\\again.exe"}) {
        ASSERT_TRUE(Add(open, app));
        ASSERT_TRUE(open.Write(Path("site.cfg")).ok()) << "our own save is no change";
        EXPECT_FALSE(open.ChangedOnDisk());
    }

    // Another administrator saves the same file meanwhile.
    OpenDocument other;
    ASSERT_TRUE(other.Open(Path("site.cfg")));
    ASSERT_TRUE(Add(other, L"C:\\theirs.exe"));
    ASSERT_TRUE(other.Write(Path("site.cfg")).ok());
    const std::string theirs = testing_support::ReadFileBytes(dir / "site.cfg");
    EXPECT_TRUE(open.ChangedOnDisk());

    ASSERT_TRUE(Add(open, L"C:\\late.exe"));
    const SaveResult refused = open.Write(Path("site.cfg"));
    EXPECT_EQ(refused.status, SaveResult::ChangedOnDisk);
    EXPECT_EQ(refused.path, (dir / "site.cfg").string());
    EXPECT_EQ(testing_support::ReadFileBytes(dir / "site.cfg"), theirs) << "nothing written";
    EXPECT_TRUE(open.IsModified());
    EXPECT_EQ(SaveFailureMessage(refused),
              L"Could not save file.\n" + Path("site.cfg") +
                  L" was changed on disk since you opened it, so nothing was written over it.");
#ifndef _WIN32
    // Another name of the same file is the same file.
    std::filesystem::create_symlink(dir / "site.cfg", dir / "alias.cfg");
    EXPECT_EQ(open.Write(Path("alias.cfg")).status, SaveResult::ChangedOnDisk);
#endif
    // A copy elsewhere is no save over the file.
    EXPECT_TRUE(open.WriteCopy(Path("copy.cfg")).ok());

    const SaveResult overwritten =
        open.Write(Path("site.cfg"), OpenDocument::ChangedFile::Overwrite);
    ASSERT_TRUE(overwritten.ok()) << overwritten.reason;
    EXPECT_NE(testing_support::ReadFileBytes(dir / "site.cfg"), theirs);
    EXPECT_FALSE(open.IsModified());
    EXPECT_FALSE(open.ChangedOnDisk());
    ASSERT_TRUE(other.Open(Path("site.cfg")));
    EXPECT_EQ(other.Document()->GetApplicationCount(), 4) << "the document as it was saved";
}

// Only the bytes decide: a write that keeps the size and the time is a change, the same bytes
// put back in a new file are none, and a file that went away is one.
TEST_F(OpenDocumentTest, ChangedOnDiskFollowsTheBytes) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> act;
        bool changed;
    };
    const auto keepTime = [](const std::filesystem::path& file, const auto& write) {
        const auto time = std::filesystem::last_write_time(file);
        write();
        std::filesystem::last_write_time(file, time);
    };
    const std::vector<Case> cases = {
        {"one byte changed in place, size and time kept",
         [&](const std::filesystem::path& file) {
             std::string bytes = testing_support::ReadFileBytes(file);
             bytes[bytes.find("Applications=")] = 'a';
             keepTime(file, [&] { testing_support::WriteFileBytes(file, bytes); });
         },
         true},
        {"one byte added",
         [](const std::filesystem::path& file) {
             testing_support::WriteFileBytes(file, testing_support::ReadFileBytes(file) + "\n");
         },
         true},
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, true},
        {"the same bytes in a new file",
         [](const std::filesystem::path& file) {
             const std::filesystem::path fresh = file.string() + ".new";
             testing_support::WriteFileBytes(fresh, testing_support::ReadFileBytes(file));
             std::filesystem::rename(fresh, file);
         },
         false},
    };
    for (const Case& c : cases) {
        OpenWritten("site.cfg", 2);
        ASSERT_FALSE(open.ChangedOnDisk()) << c.what;
        c.act(dir / "site.cfg");
        EXPECT_EQ(open.ChangedOnDisk(), c.changed) << c.what;
    }
    open.New();
    EXPECT_FALSE(open.ChangedOnDisk()) << "a document with no file";
}
