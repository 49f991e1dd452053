#pragma once
// Helpers shared by the tests.
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "config/pair_list.h"

class OpenDocument;
#include "platform/messages.h"
#include "platform/trace.h"

namespace testing_support {

// Records every message the core shows and answers questions from a script. While it lives it
// is the installed presenter. An unscripted question fails the test and answers Cancel/No.
class ScriptedMessages final : public platform::MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    void Answer(platform::MsgAnswer answer) { answers_.push_back(answer); }
    const std::vector<platform::Message>& Shown() const { return shown_; }
    std::vector<std::wstring> Texts() const;
    platform::MsgAnswer Present(const platform::Message& message) override;

private:
    platform::MessagePresenter* previous_;
    std::deque<platform::MsgAnswer> answers_;
    std::vector<platform::Message> shown_;
};

// Whether this build lets the code page of documents be chosen: the Linux one does; the Windows
// one converts with the system's ANSI code page only.
bool CodePagesCanBeChosen();
constexpr char kOnlyTheSystemsCodePage[] =
    "this build converts with the system's ANSI code page only";

// Makes codePage the code page of documents while it lives (platform/codepage.h); the one in use
// before comes back after.
class CodePageInUse {
public:
    explicit CodePageInUse(unsigned codePage);
    ~CodePageInUse();
    CodePageInUse(const CodePageInUse&) = delete;
    CodePageInUse& operator=(const CodePageInUse&) = delete;

private:
    unsigned previous_;
};

// Collects the trace texts while it lives.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    platform::TraceSink previous_;
};

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Saturday, December 12, 2026 09:05:07: a creation time that makes a new document's header
// the same on every run.
std::tm FixedCreationTime();
// How a new document records that time on this system: "Saturday, December 12, 2026 09:05:07"
// here, the user's long date and time format on Windows.
std::string FixedCreationTimeText();

// Who may use a file: only its owner (mode 0600; on Windows a single access entry, for the
// current user, nothing inherited from the folder); or its owner at least.
bool OnlyOwnerMayAccess(const std::filesystem::path& path);
bool OwnerMayReadAndWrite(const std::filesystem::path& path);
// Lets every user read the file (mode 0644; on Windows an entry for Everyone).
void LetOthersRead(const std::filesystem::path& path);

// The system's reason for a file that is not there ("No such file or directory").
std::string MissingFileReason();
// The system's words for errno error where a test can know them (strerror); "" on Windows, whose
// words for the same failure come from other codes: a test then checks only that there are some.
std::string PosixReason(int error);

// A file path where saving is refused to everyone, the administrator included.
std::string PathNobodyMayWrite(const TempDir& dir);

// Holds a file as a save under way holds its temporary file while it lives: locked (flock),
// on Windows open without sharing.
class HeldAsASaveHoldsIt {
public:
    explicit HeldAsASaveHoldsIt(const std::filesystem::path& path);
    ~HeldAsASaveHoldsIt();
    HeldAsASaveHoldsIt(const HeldAsASaveHoldsIt&) = delete;
    HeldAsASaveHoldsIt& operator=(const HeldAsASaveHoldsIt&) = delete;
    bool Held() const { return held_; }

private:
    intptr_t handle_ = -1;  // a file descriptor, on Windows a HANDLE
    bool held_ = false;
};

// Whether two paths are names of one file (hard links), and how many names a file has.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other);
unsigned NamesOfFile(const std::filesystem::path& path);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The same, making the folders above the file first (a fake system tree).
void WriteFileAndFolders(const std::filesystem::path& path, const std::string& bytes);

// Adds a path rule for path (in the editor's form, "%ProgramFiles%\\Tool\\tool.exe") to open
// as one step; false when the document refuses it.
bool AddPathRule(OpenDocument& open, const std::wstring& path);

// The pairs as "key=value" lines, in file order: a whole document compared in one assertion.
std::vector<std::string> PairLines(const PairList& pairs);

}  // namespace testing_support
