// The picker's process list: command lines read from a fake /proc tree, joined and quoted the
// way a Windows command line is written, within the picker's 259-unit buffer.
#include "platform/process_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/codepage.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteFileBytes;
using namespace std::string_literals;

namespace {

// Builds a fake /proc under a temporary folder. Each process is a folder named by its id, holding
// cmdline (the raw arguments, each ended by a zero byte) and comm (the name plus a line feed).
// CProcImpl reads that folder instead of the real /proc.
class FakeProcTree : public testing::Test {
protected:
    void AddProcess(const std::string& id, const std::string& rawCommandLine,
                    const std::string& name = "app") {
        std::filesystem::create_directories(dir_ / id);
        WriteFileBytes(dir_ / id / "cmdline", rawCommandLine);
        WriteFileBytes(dir_ / id / "comm", name + "\n");
    }
    // Each call builds a new CProcImpl over the temporary root.
    CProcImpl Proc() const { return CProcImpl(dir_.Path()); }

    TempDir dir_;
};

}  // namespace

// A blank, a tab or a quote makes an argument quoted. Inside quotes, a quote becomes \" and any
// backslashes just before it are doubled: a\"b becomes "a\\\"b". A trailing backslash is doubled
// too, so that it does not escape the closing quote. An empty argument between two zero bytes
// becomes "", while trailing zero bytes add nothing.
TEST(JoinCommandLine, JoinsAndQuotesLikeAWindowsCommandLine) {
    const struct {
        std::string raw;
        std::wstring joined;
    } cases[] = {
        {"", L""},
        {"\0"s, L""},
        {"/usr/bin/app\0-v\0--name=x\0"s, L"/usr/bin/app -v --name=x"},
        {"C:\\Program Files\\app.exe\0-v\0"s, L"\"C:\\Program Files\\app.exe\" -v"},
        {"echo\0tab\there\0"s, L"echo \"tab\there\""},
        {"say\0a \"quoted\" word\0"s, L"say \"a \\\"quoted\\\" word\""},
        {"say\0a\\\"b\0"s, L"say \"a\\\\\\\"b\""},
        {"cd\0C:\\My Dir\\\0"s, L"cd \"C:\\My Dir\\\\\""},
        {"cd\0C:\\NoBlank\\\0"s, L"cd C:\\NoBlank\\"},
        {"a\0\0b\0"s, L"a \"\" b"},
        // A program that rewrote its title: one text with blanks, padded with zero bytes.
        {"sshd: admin [priv]\0\0\0\0\0"s, L"\"sshd: admin [priv]\""},
        {"caf\xc3\xa9\0"s, L"caf\u00e9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinCommandLine(c.raw), c.joined) << "raw: " << c.raw;
    }
}

// The buffer holds 259 UTF-16 units. 259 letters fit and 260 do not. Two arguments of 129 letters
// plus the joining blank make 259. An emoji counts as two units: 257 + 2 fits and 258 + 2 does
// not. An empty command line, a lone zero byte, or a line feed or carriage return in the text is
// refused.
TEST_F(FakeProcTree, CommandLinesFitInTheBufferOrAreRefused) {
    const struct {
        const char* id;
        std::string raw;
        bool listed;
    } cases[] = {
        {"100", std::string(259, 'a') + '\0', true},
        {"101", std::string(260, 'a') + '\0', false},
        {"102", std::string(129, 'a') + '\0' + std::string(129, 'b') + '\0',
         true},  // 259 with the blank
        // U+1F600 takes two UTF-16 units.
        {"103", std::string(257, 'a') + "\xf0\x9f\x98\x80" + '\0', true},
        {"104", std::string(258, 'a') + "\xf0\x9f\x98\x80" + '\0', false},
        {"105", "", false},  // a kernel thread
        {"106", "\0"s, false},
        {"107", "app\0line one\nline two\0"s, false},
        {"108", "app\0carriage\rreturn\0"s, false},
    };
    for (const auto& c : cases) AddProcess(c.id, c.raw);
    CProcImpl proc = Proc();
    for (const auto& c : cases) {
        // The sentinel proves that a refused process leaves the caller's string as it was.
        std::wstring commandLine = L"untouched";
        EXPECT_EQ(
            proc.GetProcessCommandLine(std::stoul(c.id), commandLine, kCommandLineBufferUnits),
            c.listed)
            << "process " << c.id;
        if (!c.listed) {
            EXPECT_EQ(commandLine, L"untouched") << "process " << c.id;
        }
    }
    std::wstring commandLine;
    // No folder 999 exists, so the lookup fails as it would for a process that has ended.
    EXPECT_FALSE(proc.GetProcessCommandLine(999, commandLine, kCommandLineBufferUnits))
        << "a process that has gone";
}

// Only numeric folders count as processes, so self, sys and the uptime file are skipped. Id 0 is
// left out, and so is the kernel thread with an empty cmdline. The ids come back as 9, 10, 11,
// which is numeric order rather than the text order of their names.
TEST_F(FakeProcTree, ListsEveryProcessButTheIdleOneInProcessOrder) {
    AddProcess("0", "idle\0"s);
    AddProcess("9", "nine\0"s);
    AddProcess("10", "ten\0"s);
    AddProcess("11", "ten\0"s);  // same command line twice: two entries
    AddProcess("12", "");        // kernel thread
    std::filesystem::create_directories(dir_ / "self");
    std::filesystem::create_directories(dir_ / "sys");
    WriteFileBytes(dir_ / "uptime", "1.0 1.0\n");

    CProcImpl proc = Proc();
    EXPECT_EQ(ListProcessCommandLines(proc), (std::vector<std::wstring>{L"nine", L"ten", L"ten"}));
}

TEST_F(FakeProcTree, EnumerationStopsWhenTheCallbackSaysSo) {
    for (const char* id : {"1", "2", "3"}) AddProcess(id, "x\0"s, "name" + std::string(id));
    std::vector<uint32_t> ids;
    std::vector<std::wstring> names;
    // The callback gets each id with its comm name, with the line feed removed. It returns true to
    // go on, so it stops after the second process.
    const auto firstTwo = [&](uint32_t id, const std::wstring& name) {
        ids.push_back(id);
        names.push_back(name);
        return ids.size() < 2;
    };
    // Stopping early still counts as success. Only a root that cannot be listed gives false, as
    // the missing folder below shows.
    EXPECT_TRUE(Proc().EnumerateProcesses(firstTwo));
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"name1", L"name2"}));

    CProcImpl missing(dir_ / "no-such-proc");
    EXPECT_FALSE(missing.EnumerateProcesses(firstTwo));
}

// CanReadAllCommandLines takes whether we are root, the status text and the mountinfo text. Root
// alone is enough. Otherwise CapEff must hold 0x80000, and 0x40000 alone does not count. Failing
// that, the /proc mount must not hide processes: hidepid=2 or invisible hides them and hidepid=0
// does not. Where /proc is mounted more than once, the last line decides, so the hidden mount
// followed by the open one passes. No /proc mount, or empty input, gives false.
TEST(CanReadAllCommandLines, RootPtraceCapabilityOrAnOpenProc) {
    const std::string noCaps = "Name:\tvm\nCapEff:\t0000000000000000\n";
    const std::string ptrace = "Name:\tvm\nCapEff:\t0000000000080000\n";
    const std::string otherCaps = "Name:\tvm\nCapEff:\t0000000000040000\n";
    const std::string openProc = "22 28 0:21 / /proc rw,relatime - proc proc rw\n";
    const std::string hidden = "22 28 0:21 / /proc rw,relatime - proc proc rw,hidepid=2\n";
    const std::string hiddenByName =
        "22 28 0:21 / /proc rw,relatime - proc proc rw,hidepid=invisible\n";
    const std::string hidepidOff = "22 28 0:21 / /proc rw shared:5 - proc proc rw,hidepid=0\n";
    const std::string remounted = hidden + openProc;
    // A mount given an empty source leaves two blanks before its options; it still counts.
    const std::string hiddenWithoutSource =
        openProc + "23 28 0:22 / /proc rw,relatime - proc  rw,hidepid=2\n";
    const std::string noProc = "23 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    const struct {
        bool root;
        const std::string& status;
        const std::string& mounts;
        bool expected;
    } cases[] = {
        {true, noCaps, hidden, true},
        {false, ptrace, hidden, true},
        {false, otherCaps, hidden, false},
        {false, noCaps, hiddenByName, false},
        {false, noCaps, openProc, true},
        {false, noCaps, hidepidOff, true},
        {false, noCaps, remounted, true},
        {false, noCaps, hiddenWithoutSource, false},  // the later mount, empty source and all
        {false, noCaps, noProc, false},
        {false, "", "", false},
    };
    // The row number tells which case failed, since the rows hold no other label.
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(CanReadAllCommandLines(c.root, c.status, c.mounts), c.expected) << "row " << row;
        ++row;
    }
}

// Reads the real /proc and asks for up to 64 * 1024 units, so that a long command line of this
// test is not refused.
TEST(RealProc, FindsThisTestsOwnCommandLine) {
    CProcImpl proc;
    std::wstring commandLine;
    ASSERT_TRUE(
        proc.GetProcessCommandLine(static_cast<uint32_t>(getpid()), commandLine, 64 * 1024));
    EXPECT_NE(commandLine.find(L"process_list_test"), std::wstring::npos);

    const auto all = ListProcessCommandLines(proc);
    // The list leaves out command lines that overflow the picker's buffer, so membership is
    // checked only for one shorter than kCommandLineBufferUnits.
    if (platform::Utf16Length(commandLine) < kCommandLineBufferUnits) {
        EXPECT_NE(std::find(all.begin(), all.end(), commandLine), all.end());
    }
}
