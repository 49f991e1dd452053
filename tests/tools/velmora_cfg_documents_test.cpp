// velmora-cfg on configuration files, run as built: what it writes must open in the console,
// and what the console refuses it must refuse, with the reason, and never change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/config_manager.h"
#include "page/config_page.h"
#include "tests/keys/unusual_keys.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"
#ifndef _WIN32
#include "tests/support/fifo_reader.h"
#endif
#include "tests/tools/tool_runner.h"
#include "tests/tools/tool_test.h"

using testing::HasSubstr;
using testing::StartsWith;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using tool_testing::AdministratorFingerprint;
using tool_testing::AdministratorKeys;
using tool_testing::AdministratorPublicKeyPath;
using tool_testing::ToolRun;
using tool_testing::With;

namespace {

// Built from the committed pair's fingerprint, so the expected text follows whichever key pair the
// tests hold.
const std::string kSignedByAdministrator =
    "signed with the administrator's key (fingerprint " + AdministratorFingerprint() + ")";
const std::string kVerifiedByAdministrator =
    "verified with the administrator's key (fingerprint " + AdministratorFingerprint() + ")";
const std::string kSha1OfAbc = "0xa9993e364706816aba3e25717850c26c9cd0d89d";

class VelmoraCfgDocuments : public tool_testing::ToolTest {
protected:
    // A signed file with one path rule.
    void MakeFile(const std::string& path) {
        // ASSERT in a void helper returns only from the helper; the calling test goes on with the
        // fatal failure recorded.
        ASSERT_EQ(RunSigned({"new", path}).exitCode, 0);
        ASSERT_EQ(RunSigned({"add-path", path, "%SystemRoot%\\notepad.exe"}).exitCode, 0);
    }

    // Opens path as the console does, holding the administrator's public key.
    bool ConsoleOpens(const std::string& path, CConfigManager& document) {
        // The key is read as raw bytes and handed over as a byte range, as the console holds it.
        const std::string key = ReadFileBytes(AdministratorPublicKeyPath());
        document.SetFileName(path);
        document.SetAdministratorPublicKey({key.begin(), key.end()});
        // Held while loading, so a prompt raised by the load is answered by script.
        const testing_support::ScriptedMessages messages;
        return document.LoadFromFile();
    }

    // "<missing>" makes an absent key fail the comparison with readable output instead of
    // following a null pair.
    static std::string Value(const CConfigManager& document, const char* key) {
        const Pair* pair = document.Pairs().findPair(key);
        return pair ? std::string(pair->value()) : "<missing>";
    }

    const std::string cfg = (dir / "site.cfg").string();
};

TEST_F(VelmoraCfgDocuments, NewAndAddsMakeAFileTheConsoleOpens) {
    const ToolRun made = RunSigned({"new", cfg});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr(cfg + ": done."));
    EXPECT_THAT(made.out, HasSubstr(kSignedByAdministrator));

    WriteFileBytes(dir / "tool.exe", "abc");
    // The command lines are typed b then A, so the stored order shows that sorting ignores case.
    const ToolRun hashed = RunSigned(
        {"add-hash", cfg, "tool.exe", "--command-line", "b /x", "--command-line", "A /y"});
    ASSERT_EQ(hashed.exitCode, 0) << hashed.err;
    const ToolRun pathed = RunSigned(
        {"add-path", cfg, "%ProgramFiles%\\Vendor\\*", "--recursive", "--ownership-check"});
    ASSERT_EQ(pathed.exitCode, 0) << pathed.err;

    const ToolRun verified = RunVerifying({"verify", cfg});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_EQ(verified.out, cfg + ": " + kVerifiedByAdministrator + "\n");

    CConfigManager document;
    ASSERT_TRUE(ConsoleOpens(cfg, document));
    EXPECT_FALSE(document.IsSignedWithDefaultKey());
    EXPECT_EQ(Value(document, "Applications"), "2");
    EXPECT_EQ(Value(document, "Application1_ruleValue"), kSha1OfAbc);
    // "tool.exe" was given relative to dir, yet the source is stored as the full path.
    EXPECT_EQ(Value(document, "Application1_ruleSource"), (dir / "tool.exe").string())
        << "the full path, as the console's file dialog gives it";
    EXPECT_EQ(Value(document, "Application1_CommandLine1"), "A /y") << "sorted ignoring case";
    EXPECT_EQ(Value(document, "Application1_CommandLine2"), "b /x");
    // The stored value of a recursive, ownership-checked rule is not the typed path, and the
    // string is compared as it stands.
    EXPECT_EQ(Value(document, "Application2_ruleValue"), "?r?o*p\\Vendor\\*");

    // Deleting application 1 renumbers the rest: the path rule moves from 2 to 1 and the count
    // drops to 1.
    const ToolRun deleted = RunSigned({"delete", cfg, "1"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    CConfigManager afterDelete;
    ASSERT_TRUE(ConsoleOpens(cfg, afterDelete));
    EXPECT_EQ(Value(afterDelete, "Applications"), "1");
    EXPECT_EQ(Value(afterDelete, "Application1_ruleValue"), "?r?o*p\\Vendor\\*");

    // The hash command prints the same value that add-hash stored.
    EXPECT_EQ(Run({"hash", "tool.exe"}).out, kSha1OfAbc + "\n");
}

TEST_F(VelmoraCfgDocuments, RefusesWhatTheConsoleRefusesWithTheReasonAndChangesNothing) {
    MakeFile(cfg);
    const std::string good = ReadFileBytes(cfg);
    // rfind finds the start of the last signature line; everything before it is the signed body.
    const size_t signatureLine = good.rfind("-=");
    std::string tampered = good;
    // 14 is the length of "Applications=1"; changing one digit keeps the size the same but breaks
    // the signature.
    tampered.replace(tampered.find("Applications=1"), 14, "Applications=2");

    WriteFileBytes(dir / "tampered.cfg", tampered);
    // One pair after the signature line; the refusal names its line, 11.
    WriteFileBytes(dir / "after.cfg", good + "Extra=1\r\n");
    // A second copy of the signature line goes after the first.
    WriteFileBytes(dir / "two.cfg", good + good.substr(signatureLine));
    WriteFileBytes(dir / "unsigned.cfg", good.substr(0, signatureLine));
    WriteFileBytes(dir / "empty.cfg", "");
    WriteFileBytes(dir / "huge.cfg", "");
    // One byte over the 16 MiB limit; resize_file fills the rest with zeros.
    std::filesystem::resize_file(dir / "huge.cfg", 16u * 1024 * 1024 + 1);
    std::filesystem::create_directory(dir / "folder.cfg");

    const struct {
        const char* file;
        std::string reason;
    } cases[] = {
        {"tampered.cfg", "signature does not verify"},
        {"after.cfg", "has lines after its signature line (line 11)"},
        {"two.cfg", "has two signature lines"},
        {"unsigned.cfg", "has no signature line"},
        {"empty.cfg", "is empty"},
        {"huge.cfg", "is larger than 16 MiB"},
        {"missing.cfg", "cannot be read: " + testing_support::MissingFileReason()},
        {"folder.cfg", "cannot be read: it is a directory"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        const ToolRun verified = RunVerifying({"verify", path});
        EXPECT_EQ(verified.exitCode, 1) << c.file;
        EXPECT_THAT(verified.err, StartsWith(path + ": " + c.reason)) << c.file;
        // Each refusal is exactly one line on standard error.
        EXPECT_EQ(std::count(verified.err.begin(), verified.err.end(), '\n'), 1) << verified.err;

        // The missing file and the folder have no bytes to compare, so only the verify checks
        // apply to them.
        if (!std::filesystem::is_regular_file(path)) continue;
        const std::string before = ReadFileBytes(path);
        // Re-signing and editing must both stop on the same reason and leave every byte in place.
        for (const auto& edit : {std::vector<std::string>{"sign", path},
                                 std::vector<std::string>{"add-path", path, "C:\\x.exe"}}) {
            const ToolRun refused = RunSigned(edit);
            EXPECT_EQ(refused.exitCode, 1) << c.file << " " << edit[0];
            EXPECT_THAT(refused.err, HasSubstr(c.reason)) << c.file;
            EXPECT_THAT(refused.err, HasSubstr("the file was not changed")) << c.file;
            EXPECT_EQ(ReadFileBytes(path), before) << c.file << " " << edit[0];
        }
    }
}

// A file that cannot be hashed is named with the reason of the call that failed, for root too.
TEST_F(VelmoraCfgDocuments, AFileThatCannotBeHashedIsNamedWithTheReason) {
    std::filesystem::create_directory(dir / "folder.exe");
    WriteFileBytes(dir / "plain", "x");
    const struct {
        std::string path;
        // Where the system's wording varies, only the fixed prefix is compared.
        std::string reason;  // "" where the system's words differ
    } cases[] = {
        {(dir / "missing.exe").string(), testing_support::MissingFileReason()},
        {(dir / "folder.exe").string(), "it is a directory"},
        {(dir / "plain" / "x.exe").string(), testing_support::PosixReason(ENOTDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ToolRun hashed = Run({"hash", c.path});
        EXPECT_EQ(hashed.exitCode, 1);
        EXPECT_EQ(hashed.out, "");
        const std::string start =
            c.path + ": could not calculate the file hash: the file cannot be read: ";
        if (c.reason.empty()) {
            EXPECT_THAT(hashed.err, StartsWith(start));
        } else {
            EXPECT_EQ(hashed.err, start + c.reason + "\n");
        }
    }
}

TEST_F(VelmoraCfgDocuments, RefusalsOfAnEditLeaveTheFileAsItWas) {
    MakeFile(cfg);
    WriteFileBytes(dir / "tool.exe", "abc");
    // Key files from the test data: a key of another pair, and a file that is not a key.
    const std::string keys = std::string(VELMORA_TEST_DATA) + "/keys/";
    const std::vector<std::string> adminKeys = AdministratorKeys();
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {With({"add-path", cfg, ""}, adminKeys), "Empty path is not allowed."},
        {With({"add-path", cfg, "C:\\a|b\\x.exe"}, adminKeys), "Path cannot contain"},
        {With({"add-path", cfg, "C:\\Tools\\"}, adminKeys), "Continue anyway? [answered No"},
        {With({"add-hash", cfg, "missing.exe"}, adminKeys), "could not calculate the file hash"},
        {With({"add-hash", cfg, "tool.exe", "--command-line", std::string(513, 'x')}, adminKeys),
         "The command line cannot exceed 512 characters."},
        {With({"add-path", cfg, "C:\\x.exe", "--command-line", "a\r\nb"}, adminKeys),
         "which a configuration file cannot hold; the file was not changed"},
        {With({"delete", cfg, "7"}, adminKeys), "has no application 7 (it has 1)"},
        {With({"new", cfg}, adminKeys), "exists already"},
        {{"sign", cfg, "--private-key", keys + "rsa3072-private.der", "--public-key",
          AdministratorPublicKeyPath()},
         "does not pair with the administrator's public key"},
        {{"sign", cfg, "--private-key", AdministratorPublicKeyPath()}, "not a private key"},
        {{"sign", cfg, "--public-key", keys + "message.txt"}, "not a public key"},
        // Without its private key, a file of the administrator's is not moved to the default key.
        {{"sign", cfg, "--public-key", AdministratorPublicKeyPath()},
         "no private key that pairs with it was found"},
    };
    // Read once, so a write by any case fails that case and every later one.
    const std::string before = ReadFileBytes(cfg);
    for (const auto& c : cases) {
        // Run, not RunSigned: each case carries its own key options.
        const ToolRun refused = Run(c.arguments);
        EXPECT_EQ(refused.exitCode, 1) << c.message;
        EXPECT_THAT(refused.err, HasSubstr(c.message));
        EXPECT_EQ(ReadFileBytes(cfg), before) << c.message;
    }

    // The path check's question answered Yes accepts the rule.
    const ToolRun accepted = RunSigned({"add-path", cfg, "C:\\Tools\\", "--yes"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
    // With --yes the question is still printed, with the answer Yes, on standard error.
    EXPECT_THAT(accepted.err, HasSubstr("Continue anyway? [answered Yes"));
}

TEST_F(VelmoraCfgDocuments, ShowPrintsPairsAndThePageAsTheConsoleBuildsIt) {
    MakeFile(cfg);
    CConfigManager document;
    ASSERT_TRUE(ConsoleOpens(cfg, document));

    std::string pairs;
    // Every pair in insertion order, one "key=value" line each; show --pairs must print exactly
    // this, and --html must print the page the console builds from the same document.
    document.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        pairs.append(pair.key()).append("=").append(pair.value()).append("\n");
    });
    EXPECT_EQ(RunVerifying({"show", cfg, "--pairs"}).out, pairs);
    EXPECT_EQ(RunVerifying({"show", cfg, "--html"}).out, BuildConfigPage(document));

    const ToolRun table = RunVerifying({"show", cfg});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_THAT(table.out, HasSubstr("Applications: 1"));
    EXPECT_THAT(table.out, HasSubstr("  1    path  %SystemRoot%\\notepad.exe\n"));
}

TEST_F(VelmoraCfgDocuments, SignMovesAFileOffTheDefaultKey) {
    {
        // With no keys present the console signs with the default key, which gives a file to move
        // off it.
        const testing_support::KeyStateFixture noKeys;  // the console signs with the default key
        CConfigManager document;
        document.InitNewDocument();
        const testing_support::ScriptedMessages messages;
        ASSERT_TRUE(document.SaveToFile(cfg).ok());
    }
    // Verifying a default-key file needs --allow-default-key, and even then a warning goes to
    // standard error.
    const ToolRun before = RunVerifying({"verify", cfg, "--allow-default-key"});
    EXPECT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(before.out, cfg + ": verified with the default key (fingerprint " +
                              tool_testing::kDefaultKeyFingerprint + ")\n");
    EXPECT_THAT(before.err, HasSubstr("signed with the default key, not with your private key"));

    // Signing with only the administrator's public key and no private key keeps the default key,
    // with a warning and exit 0.
    const ToolRun stillDefault = RunVerifying({"sign", cfg});
    EXPECT_EQ(stillDefault.exitCode, 0) << stillDefault.err;
    EXPECT_THAT(stillDefault.err, HasSubstr(cfg + ": warning: signed with the default key"));

    // With the private key given, the file moves to the administrator's key, and verify reports
    // the new fingerprint.
    const ToolRun moved = RunSigned({"sign", cfg});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_THAT(moved.out, HasSubstr(kSignedByAdministrator));
    EXPECT_EQ(RunVerifying({"verify", cfg}).out, cfg + ": " + kVerifiedByAdministrator + "\n");
}

TEST_F(VelmoraCfgDocuments, FindsTheKeysBesideTheProgramAsTheConsoleDoes) {
    const auto bin = dir / "bin";
    std::filesystem::create_directory(bin);
    // The program is copied into bin with both keys beside it and no key options, so only lookup
    // beside the program can find them.
    std::filesystem::copy_file(VELMORA_CFG, bin / "velmora-cfg");
    std::filesystem::copy_file(tool_testing::AdministratorPrivateKeyPath(), bin / "vm-private.key");
    std::filesystem::copy_file(AdministratorPublicKeyPath(), bin / "vm-public.key");
    const std::string program = (bin / "velmora-cfg").string();

    const ToolRun made = tool_testing::RunTool({"new", cfg}, dir.Path(), program);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr(kSignedByAdministrator + ", private key " +
                                    (bin / "vm-private.key").string()));
    EXPECT_EQ(tool_testing::RunTool({"verify", cfg}, dir.Path(), program).out,
              cfg + ": " + kVerifiedByAdministrator + "\n");
}

// Key files beside the program that are there but cannot be read (directories in their place,
// which stop root too) are named with the reason, and never reported as keys that were not found.
TEST_F(VelmoraCfgDocuments, KeyFilesFoundButUnreadableAreNamedWithTheReason) {
    MakeFile(cfg);
    const std::string before = ReadFileBytes(cfg);
    const auto bin = dir / "bin";
    // Directories where the key files belong cannot be read as files, whatever the user's rights.
    std::filesystem::create_directories(bin / "vm-public.key");
    std::filesystem::create_directories(bin / "vm-private.key");
    std::filesystem::copy_file(VELMORA_CFG, bin / "velmora-cfg");
    const std::string program = (bin / "velmora-cfg").string();
    const std::string publicKey = (bin / "vm-public.key").string();
    const std::string privateKey = (bin / "vm-private.key").string();

    const ToolRun verified = tool_testing::RunTool({"verify", cfg}, dir.Path(), program);
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_EQ(verified.out, "");
    // Verify names the unreadable public key, falls back to the default key, and then fails,
    // because the file was signed with the administrator's key.
    EXPECT_EQ(verified.err,
              publicKey + ": cannot be read: it is a directory; it was not used\n" + cfg +
                  ": signature does not verify with the default key (the administrator's public "
                  "key could not be read): another key signed it, or its signature line was "
                  "changed\n");

    const ToolRun signedAgain = tool_testing::RunTool({"sign", cfg}, dir.Path(), program);
    EXPECT_EQ(signedAgain.exitCode, 1);
    EXPECT_THAT(signedAgain.err,
                HasSubstr(privateKey + ": cannot be read: it is a directory; it was not used\n"));
    // An unreadable key must never be reported as a key that was not found.
    EXPECT_THAT(signedAgain.err, testing::Not(HasSubstr("found")));
    EXPECT_EQ(ReadFileBytes(cfg), before);
}

TEST_F(VelmoraCfgDocuments, ADamagedPrivateKeyIsNamedAndSignsNothing) {
    // Beside the program, where key discovery finds it: named, passed over, the default key signs.
    const auto bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(VELMORA_CFG, bin / "velmora-cfg");
    const std::string damaged = (bin / "vm-private.key").string();
    // A private key with one modulus bit flipped is still found beside the program; it is named
    // and skipped, and the default key signs, so "new" succeeds with warnings.
    WriteFileBytes(damaged, unusual_keys::WithModulusBitFlipped(1));
    const ToolRun made =
        tool_testing::RunTool({"new", cfg}, dir.Path(), (bin / "velmora-cfg").string());
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.err, HasSubstr(damaged + ": a damaged private key: its numbers do not make "
                                              "an RSA key; it was not used"));
    EXPECT_THAT(made.err, HasSubstr(cfg + ": warning: signed with the default key"));

    // Named on the command line: refused, the file unchanged.
    const std::string before = ReadFileBytes(cfg);
    // Named on the command line, the same damaged key is an error: exit 1 and nothing written.
    const ToolRun refused =
        Run({"sign", cfg, "--private-key", damaged, "--public-key", AdministratorPublicKeyPath()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr(damaged + ": a damaged private key"));
    EXPECT_EQ(ReadFileBytes(cfg), before);
}

}  // namespace

#ifndef _WIN32
TEST_F(VelmoraCfgDocuments, ShowEscapesControlCharactersOnATerminalOnly) {
    MakeFile(cfg);
    // An OSC sequence that would set the terminal's title if printed raw.
    const std::string title = "\x1b]0;owned\x07";  // would set the terminal's title
    ASSERT_EQ(RunSigned({"add-path", cfg, "C:\\x.exe", "--command-line", "x " + title}).exitCode,
              0);
    for (const char* format : {"--pairs", "--html"}) {
        const std::vector<std::string> show =
            With({"show", cfg, format}, {"--public-key", AdministratorPublicKeyPath()});
        const ToolRun piped = Run(show);
        // Through a pipe, the bytes are passed on exactly.
        EXPECT_THAT(piped.out, HasSubstr(title)) << format << ": a pipe gets the bytes exactly";

        const ToolRun shown = tool_testing::RunToolOnTerminal(show, dir.Path());
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_THAT(shown.out, HasSubstr("\\x1b]0;owned\\x07")) << format;
        EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << format;
        // On a terminal, ESC and BEL each become a four-character "\xNN" in place of one byte, 3
        // extra each, so the output grows by 2 * 3.
        EXPECT_EQ(shown.out.size(), piped.out.size() + 2 * 3) << format;  // two bytes, 4 each
    }

    // The table shows C0 controls as "?" anyway; the C1 CSI stays out. Only a file in UTF-8
    // (code page 65001) holds one: in Windows-1252, 0x9B is a character ("›").
    const std::string csi = "\xC2\x9B[31m";
    // UTF-8 is used so the command line can hold a real C1 CSI, two bytes in the file.
    ASSERT_EQ(RunSigned({"add-path", cfg, "C:\\y.exe", "--command-line", "y " + csi, "--codepage",
                         "65001"})
                  .exitCode,
              0);
    const std::vector<std::string> table =
        With({"show", cfg}, {"--public-key", AdministratorPublicKeyPath(), "--codepage", "65001"});
    EXPECT_THAT(Run(table).out, HasSubstr(csi));
    const ToolRun shown = tool_testing::RunToolOnTerminal(table, dir.Path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // On a terminal the CSI byte is written as text, and no raw 0x9B is left.
    EXPECT_THAT(shown.out, HasSubstr("\\x9b[31m"));
    EXPECT_EQ(shown.out.find('\x9b'), std::string::npos);
}

// A FIFO would keep every command waiting for a writer; a device would never end.
TEST_F(VelmoraCfgDocuments, RefusesFilesThatAreNotRegularWithoutWaiting) {
    // Each command meets the FIFO in a different place: as the file to hash, show or verify, or as
    // a key.
    const std::vector<std::vector<std::string>> commands = {
        {"hash", "fifo"},
        {"verify", "fifo"},
        {"show", "fifo"},
        {"verify", "site.cfg", "--public-key", "fifo"},
        {"sign", "site.cfg", "--private-key", "fifo", "--public-key", AdministratorPublicKeyPath()},
    };
    MakeFile(cfg);
    for (const auto& command : commands) {
        ToolRun run;
        // WaitsOnFifo is expected to be false: each command must end without waiting for a writer
        // to open the FIFO.
        EXPECT_FALSE(testing_support::WaitsOnFifo(dir / "fifo", [&] { run = Run(command); }))
            << command[0] << " " << command.back();
        EXPECT_NE(run.exitCode, 0);
        EXPECT_THAT(run.err, HasSubstr("fifo: ")) << command[0];
        EXPECT_THAT(run.err, HasSubstr("not a regular file")) << run.err;
    }
    // /dev/zero never reaches end of file, so hashing it must be refused as not a regular file,
    // not read.
    const ToolRun device = Run({"hash", "/dev/zero"});
    EXPECT_NE(device.exitCode, 0);
    EXPECT_THAT(device.err, HasSubstr("/dev/zero: could not calculate the file hash: the file "
                                      "cannot be read: it is not a regular file"));
}
#endif

namespace {

// A key file that cannot be read, made so even for root: a directory where the file should be.
// Every command that takes the key stops on it, names it, and writes nothing.
TEST_F(VelmoraCfgDocuments, AnUnreadableKeyFileStopsTheCommandAndChangesNothing) {
    MakeFile(cfg);
    const std::string before = ReadFileBytes(cfg);
    // A directory named like the public key file, passed explicitly as a key.
    const std::string folder = (dir / "vm-public.key").string();
    std::filesystem::create_directory(folder);
    const std::string fresh = (dir / "fresh.cfg").string();
    const std::string privateKey = tool_testing::AdministratorPrivateKeyPath();
    // Each command is given the folder as a key, as public or private key, or as the file to
    // fingerprint.
    const std::vector<std::string> commands[] = {
        {"verify", cfg, "--public-key", folder},
        {"show", cfg, "--public-key", folder},
        {"sign", cfg, "--private-key", privateKey, "--public-key", folder},
        {"add-path", cfg, "C:\\x.exe", "--private-key", privateKey, "--public-key", folder},
        {"delete", cfg, "1", "--private-key", privateKey, "--public-key", folder},
        {"new", fresh, "--private-key", privateKey, "--public-key", folder},
        {"sign", cfg, "--private-key", folder, "--public-key", AdministratorPublicKeyPath()},
        {"fingerprint", folder},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[command.size() - 1]);
        const ToolRun refused = Run(command);
        EXPECT_EQ(refused.exitCode, 1);
        // The whole error is the one line naming the folder; nothing is said of the configuration
        // file.
        EXPECT_EQ(refused.err, folder + ": the key file cannot be read: it is a directory\n");
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(ReadFileBytes(cfg), before);
        // "new" must not leave fresh.cfg behind either.
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
}

// A save that fails is a failure: said on standard error, exit status 1, no claim of a signature.
TEST_F(VelmoraCfgDocuments, AFailedSaveIsReportedAsAFailure) {
    // A directory with a file in it stands where the new file should go; the parent of the other
    // does not exist. Neither can be written, by root either.
    const auto inTheWay = dir / "in-the-way.cfg";
    // A folder holding a file stands where "new" would write.
    std::filesystem::create_directory(inTheWay);
    WriteFileBytes(inTheWay / "kept", "kept");
    // Its parent folder does not exist.
    const std::string noFolder = (dir / "missing" / "site.cfg").string();
    // One line on standard error, "FILE: what failed: the system's reason", and nothing else.
    const struct {
        std::string path;
        std::string reason;
    } saves[] = {
        {inTheWay.string(), std::strerror(EISDIR)},
        {noFolder, testing_support::MissingFileReason()},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.path);
        // --force makes "new" try to save over the folder, so the failure comes from the save.
        const ToolRun failed = RunSigned({"new", save.path, "--force"});
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(failed.out, "");
#ifdef _WIN32
        EXPECT_THAT(failed.err, StartsWith(save.path + ": Could not save file: "));
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
#else
        // Off Windows the reason is exact: EISDIR text for the folder, the missing-file reason for
        // the absent parent.
        EXPECT_EQ(failed.err, save.path + ": Could not save file: " + save.reason + "\n");
#endif
    }
    // The failed save left the folder and its file as they were.
    EXPECT_EQ(ReadFileBytes(inTheWay / "kept"), "kept");
    EXPECT_FALSE(std::filesystem::exists(noFolder));
    // Without --force, "new" fails earlier with "cannot be created", before any save.
    const ToolRun unreserved = RunSigned({"new", noFolder});
    EXPECT_EQ(unreserved.exitCode, 1);
    EXPECT_EQ(unreserved.out, "");
#ifdef _WIN32
    EXPECT_THAT(unreserved.err, StartsWith(noFolder + ": cannot be created: "));
#else
    EXPECT_EQ(unreserved.err,
              noFolder + ": cannot be created: " + testing_support::MissingFileReason() + "\n");
#endif

#ifndef _WIN32
    // An edit of a file that loads and verifies, whose save then fails: the shell runs the tool
    // with a file size limit below the file's size (root is held to it too), and ignores the
    // signal that the limit would otherwise kill it with.
    // Two applications, each with more than 2 KiB of command lines.
    const std::string longLine(500, 'c');
    // cfg is unused until here, so "new" succeeds; the file must be larger than the shell's limit.
    ASSERT_EQ(RunSigned({"new", cfg}).exitCode, 0);
    for (const char* rule : {"C:\\Tools\\x.exe", "C:\\Tools\\y.exe"}) {
        std::vector<std::string> add = {"add-path", cfg, rule};
        for (const char* line : {"1", "2", "3", "4"})
            add = With(add, {"--command-line", line + longLine});
        ASSERT_EQ(RunSigned(add).exitCode, 0);
    }
    const std::string before = ReadFileBytes(cfg);
    ASSERT_GT(before.size(), 4096u);
    for (const auto& edit : {std::vector<std::string>{"sign", cfg},
                             std::vector<std::string>{"add-path", cfg, "C:\\z.exe"},
                             std::vector<std::string>{"delete", cfg, "2"}}) {
        SCOPED_TRACE(edit[0]);
        // "ulimit -f 2" is 1 KiB or 2 KiB, as the shell counts blocks: room for what the tool
        // says, none for the file.
        const std::vector<std::string> limited =
            With({"-c", "ulimit -f 2 && trap '' XFSZ && exec \"$0\" \"$@\"", VELMORA_CFG},
                 With(edit, AdministratorKeys()));
        const ToolRun failed = tool_testing::RunTool(limited, dir.Path(), "/bin/sh");
        EXPECT_EQ(failed.exitCode, 1);
        // The tool loads and verifies the file, and only the save fails; it reports EFBIG on one
        // line.
        EXPECT_EQ(failed.err, cfg + ": Could not save file: " + std::strerror(EFBIG) + "\n");
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(ReadFileBytes(cfg), before);
    }
#endif
}

// Two scripts that edit the same file at the same moment take turns: the second reads what the
// first wrote, so both applications end in the file, round after round.
TEST_F(VelmoraCfgDocuments, EditsStartedTogetherBothLand) {
    const std::string cfg = Path("site.cfg");
    ASSERT_EQ(RunSigned({"new", cfg}).exitCode, 0);
    // Several rounds, so a race that lands only now and then still shows up.
    constexpr int kRounds = 16;
    std::vector<std::string> added;
    for (int round = 0; round < kRounds; ++round) {
        const std::string first = "C:\\Round" + std::to_string(round) + "\\first.exe";
        const std::string second = "C:\\Round" + std::to_string(round) + "\\second.exe";
        ToolRun other;
        // The second add-path runs on another thread, started just before the first.
        std::thread together([&] { other = RunSigned({"add-path", cfg, second}); });
        const ToolRun one = RunSigned({"add-path", cfg, first});
        together.join();
        ASSERT_EQ(one.exitCode, 0) << one.err;
        ASSERT_EQ(other.exitCode, 0) << other.err;
        added.insert(added.end(), {first, second});
    }
    CConfigManager document;
    ASSERT_TRUE(ConsoleOpens(cfg, document));
    std::vector<std::string> names;
    for (int32_t app = 1; app <= document.GetApplicationCount(); ++app) {
        std::string name;
        document.GetAppName(app, name);
        names.push_back(name);
    }
    // Unordered, because which edit gets the file first differs from round to round.
    EXPECT_THAT(names, testing::UnorderedElementsAreArray(added));
    size_t files = 0;
    // A lock or temporary file left by either edit would raise this count above 1.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "nothing left beside the file";
}

}  // namespace
