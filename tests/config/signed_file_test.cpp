/*
 * Tests CConfigManager's signed file format through whole save and load round trips in a temporary
 * folder: CRLF pairs, one empty line, then a "-=" line of hex signature over every byte before it.
 * Saves go through SaveToFile and are checked as raw bytes read back. Loads go through
 * LoadFromFile, and the outcome is read from LastLoadResult, IsSignedWithDefaultKey and the pair
 * count. Fixtures load a test RSA pair from the test data, or ForgetPrivateKey drops the private
 * key, so each test decides whether the default key or an administrator's key signs. Message texts
 * are checked as built by helpers, and ScriptedMessages shows that the core displays nothing
 * itself.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "config/config_manager.h"
#include "config/envelope.h"
#include "config/rule.h"
#include "keys/default_key.h"
#include "keys/signature.h"
#include "platform/locale_text.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/test_support.h"

using testing_support::PosixReason;
using testing_support::ReadFileBytes;
using testing_support::ScriptedMessages;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {
// Expected warning while the administrator's private key is available; the wording changes once
// that key is forgotten.
const std::wstring kDefaultKeyMessage =
    L"This configuration file was signed with the default key, not with your private key. "
    L"When you save it, it will be signed with your private key.";

// Test keys live under keys/ in the folder the build passes as VELMORA_TEST_DATA.
std::string KeyPath(const std::string& name) {
    return std::string(VELMORA_TEST_DATA) + "/keys/" + name;
}

// Returns a DER key file as bytes, the form SetAdministratorPublicKey takes.
std::vector<uint8_t> ReadKey(const std::string& name) {
    const std::string bytes = ReadFileBytes(KeyPath(name));
    return {bytes.begin(), bytes.end()};
}

// Puts the test pair into the key state, as key discovery would.
class AdministratorKey : public testing_support::KeyStateFixture {
public:
    AdministratorKey()
        : KeyStateFixture(ReadFileBytes(KeyPath("rsa2048-private.der")),
                          ReadFileBytes(KeyPath("rsa2048-public.der"))) {}
};

// Adds one path rule with a command line, so the saved body holds an application entry besides the
// fixed pairs.
void AddPathRule(CConfigManager& doc, const std::wstring& path) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(path);
    rule.SetEncodedPath(path);
    rule.AddCommandLine(L"app.exe /quiet");
    ASSERT_TRUE(doc.AddApplication(rule));
}

// Loads into a fresh CConfigManager so nothing carries over between loads; an empty adminPublicKey
// means no administrator's key is in use, and the optional outputs report the default-key flag and
// how many pairs were kept.
bool Load(const std::string& path, const std::vector<uint8_t>& adminPublicKey = {},
          bool* signedWithDefault = nullptr, size_t* pairs = nullptr) {
    CConfigManager doc;
    doc.SetFileName(path);
    doc.SetAdministratorPublicKey(adminPublicKey);
    const bool ok = doc.LoadFromFile();
    if (signedWithDefault) *signedWithDefault = doc.IsSignedWithDefaultKey();
    if (pairs) *pairs = doc.Pairs().size();
    return ok;
}

class SignedFile : public ::testing::Test {
protected:
    // Each test starts from a new document with a fixed creation time, so GeneratedOn and
    // therefore two saves of the same pairs give the same bytes.
    void SetUp() override {
        doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        path = (dir / "site.cfg").string();
    }
    // Saves the fixture's document to path and returns the file exactly as written, so checks see
    // the raw bytes.
    std::string SavedText() {
        EXPECT_TRUE(doc.SaveToFile(path).ok());
        return ReadFileBytes(path);
    }
    TempDir dir;
    CConfigManager doc;
    std::string path;
};
}  // namespace

TEST_F(SignedFile, NewDocumentSavesAsPairsEmptyLineAndSignature) {
    const std::string text = SavedText();
    // The first CRLF CRLF ends the last pair and holds the empty line; the signature line starts
    // right after it.
    const size_t separator = text.find("\r\n\r\n");
    ASSERT_NE(separator, std::string::npos);
    // separator + 2 keeps the last pair's CRLF in body, so body ends with "Applications=0\r\n",
    // exactly 16 characters.
    const std::string body = text.substr(0, separator + 2);
    EXPECT_TRUE(
        body.starts_with("ProductName=Velmora Professional\r\nversion=1.0\r\nGeneratedOn="));
    EXPECT_EQ(body.substr(body.size() - 16), "Applications=0\r\n");
    const std::string signature = text.substr(separator + 4);
    // The signature line is the "-=" mark, 512 lowercase hex digits and CRLF: 516 characters with
    // no blanks.
    ASSERT_EQ(signature.size(), 2u + 512u + 2u);
    EXPECT_EQ(signature.substr(0, 2), "-=");
    EXPECT_EQ(signature.substr(514), "\r\n");
    for (const char c : signature.substr(2, 512)) EXPECT_TRUE(std::isxdigit(c) && !std::isupper(c));

    size_t pairs = 0;
    EXPECT_TRUE(Load(path, {}, nullptr, &pairs));
    EXPECT_EQ(pairs, 5u);
    // Nothing but the file itself is left in its folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"site.cfg"});
}

TEST_F(SignedFile, LoadedDocumentSavesBackWithOneSeparatorAndOneSignature) {
    AddPathRule(doc, L"C:\\Tools\\app.exe");
    const std::string first = SavedText();

    CConfigManager reopened;
    reopened.SetFileName(path);
    ASSERT_TRUE(reopened.LoadFromFile());
    EXPECT_EQ(reopened.GetApplicationCount(), 1);
    ASSERT_TRUE(reopened.SaveToFile(path).ok());
    EXPECT_EQ(ReadFileBytes(path), first);  // deterministic signature, same pairs
}

TEST_F(SignedFile, AnyChangedByteOfBodyOrSeparatorFails) {
    const std::string text = SavedText();
    const size_t signatureStart = text.find("-=");
    // Every byte before the signature mark is changed in turn ('x' becomes 'y', anything else
    // 'x'), covering each pair and the empty separator line.
    for (size_t i = 0; i < signatureStart; ++i) {
        std::string tampered = text;
        tampered[i] = tampered[i] == 'x' ? 'y' : 'x';
        WriteFileBytes(path, tampered);
        EXPECT_FALSE(Load(path)) << "byte " << i;
    }
}

TEST_F(SignedFile, SignatureLineVariantsThatStillVerify) {
    const std::string text = SavedText();
    const size_t start = text.find("-=");
    const std::string body = text.substr(0, start);
    // The hex digits alone, without mark or line end, so signature lines can be rebuilt in other
    // spellings.
    std::string hex = text.substr(start + 2, 512);
    std::string upper = hex;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));

    // Upper-case digits and blanks around "-", "=" and the digits are read as the same signature.
    const std::string variants[] = {
        body + "-=" + upper + "\r\n", body + "  -  = " + hex + "  \r\n",
        body + "-=" + hex,                     // no final line end
        body + "-=" + hex + "\r\n\r\n  \r\n",  // only line ends and blanks after it
    };
    for (const std::string& variant : variants) {
        WriteFileBytes(path, variant);
        EXPECT_TRUE(Load(path)) << variant.substr(start);
    }

    // Two signature lines cancel each other; a third is the signature of all before it.
    const std::string twoLines = body + "-=" + hex + "\r\n-=" + hex + "\r\n";
    // The third line signs all bytes before it, both earlier signature lines included, with the
    // default private key, which Load verifies since no administrator's key is given.
    uint8_t third[SIGNATURE_LENGTH];
    size_t length = sizeof third;
    ASSERT_TRUE(SignMessage(third, length, reinterpret_cast<const uint8_t*>(twoLines.data()),
                            twoLines.size(), DefaultPrivateKey, DefaultPrivateKeyLength));
    WriteFileBytes(path, twoLines + FormatSignatureLine(third, length));
    EXPECT_TRUE(Load(path));
}

TEST_F(SignedFile, FilesThatDoNotLoadKeepNothing) {
    const std::string text = SavedText();
    const size_t start = text.find("-=");
    const std::string body = text.substr(0, start);
    const std::string line = text.substr(start);
    // Each case names the exact status the load must report; 510 digits is the signature one byte
    // short, which is NotVerified rather than a format error.
    const std::pair<std::string, LoadResult::Status> refused[] = {
        {body, LoadResult::NoSignatureLine},
        {body + line + line, LoadResult::SignatureLinesCancel},
        {body + line + "Extra=1\r\n", LoadResult::LinesAfterSignature},
        {body + line + "# comment\r\n", LoadResult::LinesAfterSignature},
        {body + "-=" + line.substr(2, 510) + "\r\n", LoadResult::NotVerified},
        {"", LoadResult::Empty},
    };
    for (const auto& [bad, problem] : refused) {
        WriteFileBytes(path, bad);
        CConfigManager doc;
        doc.SetFileName(path);
        // A refused load leaves the document with no pairs, not the part read before the problem.
        EXPECT_FALSE(doc.LoadFromFile());
        EXPECT_EQ(doc.Pairs().size(), 0u);
        EXPECT_EQ(doc.LastLoadResult().status, problem) << bad.substr(start);
    }
    // Blank lines after the signature pass only when nothing follows them; an indented pair after
    // them is still refused, and LastLoadResult gives its line.
    WriteFileBytes(path, body + line + "\r\n\r\n  Extra=1\r\n");
    CConfigManager doc;
    doc.SetFileName(path);
    EXPECT_FALSE(doc.LoadFromFile());
    EXPECT_EQ(doc.LastLoadResult().line, 10u);  // five pairs, empty line, signature, two empty
    EXPECT_FALSE(Load((dir / "missing.cfg").string()));
}

// A file that cannot be read is told apart from one that does not verify, with the reason of
// the call that failed; made so for root too.
TEST_F(SignedFile, AFileThatCannotBeReadSaysWhy) {
    // A regular file used as a folder in the path, so opening plain/site.cfg fails with ENOTDIR.
    WriteFileBytes(dir / "plain", "x");
    const struct {
        std::string path;
        std::string reason;  // "" where the system's words differ
    } cases[] = {
        {(dir / "missing.cfg").string(), PosixReason(ENOENT)},
        {(dir / "plain" / "site.cfg").string(), PosixReason(ENOTDIR)},
        {dir.Path().string(), "it is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CConfigManager document;
        document.SetFileName(c.path);
        EXPECT_FALSE(document.LoadFromFile());
        const LoadResult& outcome = document.LastLoadResult();
        // All three are CannotOpen, not NotVerified, and the result keeps the path it was asked to
        // open.
        EXPECT_EQ(outcome.status, LoadResult::CannotOpen);
        EXPECT_EQ(outcome.path, c.path);
        if (c.reason.empty()) {
            EXPECT_FALSE(outcome.reason.empty());
        } else {
            EXPECT_EQ(outcome.reason, c.reason);
        }
    }
}

TEST_F(SignedFile, FileSignedWithTheDefaultKeyLoadsWithAWarningWhenTheAdministratorsKeyIsInUse) {
    SavedText();  // no private key loaded: signed with the default key
    ScriptedMessages messages;
    bool signedWithDefault = false;
    // With an administrator's public key in use, a default-key signature still loads, but the
    // document flags it so the caller can warn.
    EXPECT_TRUE(Load(path, ReadKey("rsa2048-public.der"), &signedWithDefault));
    EXPECT_TRUE(signedWithDefault);
    // The caller tells the user, once, in these words; the core itself shows nothing.
    {
        // While the administrator's private key is present, the message says the next save will be
        // signed with it.
        const AdministratorKey keys;
        EXPECT_EQ(SignedWithDefaultKeyMessage(), kDefaultKeyMessage);
        // Without the private key a save signs with the default key again: no promise of
        // another signature.
        ForgetPrivateKey();
        EXPECT_EQ(SignedWithDefaultKeyMessage(),
                  L"This configuration file was signed with the default key, not with your "
                  L"private key. Your private key was not found, so saving it signs it with the "
                  L"default key again, which workstations that hold your public key refuse.");
    }
    EXPECT_TRUE(messages.Shown().empty());

    // Without an administrator's key the default key is the key in use: no message.
    ScriptedMessages quiet;
    // Without an administrator's key, the same file is not flagged.
    EXPECT_TRUE(Load(path, {}, &signedWithDefault));
    EXPECT_FALSE(signedWithDefault);
    EXPECT_TRUE(quiet.Shown().empty());
}

TEST_F(SignedFile, AdministratorsKeySignsAndOnlyItsPublicKeyOrNoneDecidesTheLoad) {
    {
        // Saving while the administrator's pair is loaded signs with its private key.
        AdministratorKey key;
        SavedText();
    }
    bool signedWithDefault = true;
    EXPECT_TRUE(Load(path, ReadKey("rsa2048-public.der"), &signedWithDefault));
    EXPECT_FALSE(signedWithDefault);
    EXPECT_FALSE(Load(path));  // the default public key does not verify it
    EXPECT_FALSE(Load(path, ReadKey("rsa3072-public.der")));
    // An administrator's public key that cannot be decoded simply does not verify.
    EXPECT_FALSE(Load(path, {'n', 'o', 't', ' ', 'a', ' ', 'k', 'e', 'y'}));
}

TEST_F(SignedFile, SizeLimitIsSixteenMebibytes) {
    // Pad one value so that the signed file is exactly the limit.
    const size_t fixed = SavedText().size();
    doc.Pairs().addPair("Padding", std::string(kMaxConfigFileSize - fixed - 10, 'p'));
    ASSERT_EQ(SavedText().size(), kMaxConfigFileSize);
    EXPECT_TRUE(Load(path));

    // One byte past 16777216 is refused on load.
    std::string larger = ReadFileBytes(path) + "\n";
    WriteFileBytes(path, larger);
    EXPECT_FALSE(Load(path));
}

TEST_F(SignedFile, SaveThatTheConsoleCouldNotOpenIsRefusedBeforeWriting) {
    const size_t fixed = SavedText().size();
    // With 9 instead of 10 the signed file would be 16777217 bytes, one over, so the save fails
    // before the file is touched.
    doc.Pairs().addPair("Padding", std::string(kMaxConfigFileSize - fixed - 9, 'p'));
    const std::string before = ReadFileBytes(path);
    ScriptedMessages messages;
    const SaveResult saved = doc.SaveToFile(path);
    EXPECT_EQ(saved.status, SaveResult::NotSigned);
    EXPECT_EQ(ReadFileBytes(path), before);
    // SaveFailureMessage is the console's multi-line wide text with the path; SaveFailureReason is
    // a single narrow line without it.
    EXPECT_EQ(SaveFailureMessage(saved),
              L"Could not save file.\n" + platform::LocaleToWide(path) +
                  L": the signed file would be 16777217 bytes, more than the 16777216 bytes (16 "
                  L"MiB) the console opens.\nThe file on disk was not changed.");
    EXPECT_EQ(SaveFailureReason(saved),
              "Could not save file: the signed file would be 16777217 bytes, more than the "
              "16777216 bytes (16 MiB) the console opens. The file on disk was not changed.");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SignedFile, AValueWithALoneLineFeedSavesOpensAndSavesAgain) {
    AddPathRule(doc, L"C:\\Tools\\app.exe");
    // A lone LF may stand inside a value, unlike CRLF; the reloaded value and the re-saved bytes
    // match the first save exactly.
    doc.Pairs().addPair("Note", "two\nlines");
    const std::string first = SavedText();

    CConfigManager reopened;
    reopened.SetFileName(path);
    ASSERT_TRUE(reopened.LoadFromFile());
    ASSERT_NE(reopened.Pairs().findPair("Note"), nullptr);
    EXPECT_EQ(reopened.Pairs().findPair("Note")->value(), "two\nlines");
    ASSERT_TRUE(reopened.SaveToFile(path).ok());
    EXPECT_EQ(ReadFileBytes(path), first);
}

// Each failure carries the system's reason from the call that failed, and the console's words
// for its message box; the core shows nothing. Made so for root too.
TEST_F(SignedFile, SaveThatCannotCreateTheFileTellsWhy) {
    ScriptedMessages messages;
    // A directory named like the target file, so writing to it fails with EISDIR; it must still be
    // empty afterwards.
    std::filesystem::create_directory(dir / "folder.cfg");
    WriteFileBytes(dir / "plain", "x");
    const std::wstring kCouldNotSave = L"Could not save file.\n";
    const struct {
        std::string path;
        SaveResult::Status problem;
        std::string reason;  // "" where it depends on the system
        std::wstring message;
    } cases[] = {
        {(dir / "missing" / "site.cfg").string(), SaveResult::WriteFailed, PosixReason(ENOENT),
         kCouldNotSave},
        {(dir / "folder.cfg").string(), SaveResult::WriteFailed, PosixReason(EISDIR),
         kCouldNotSave},
        {(dir / "plain" / "site.cfg").string(), SaveResult::WriteFailed, PosixReason(ENOTDIR),
         kCouldNotSave},
        {testing_support::PathNobodyMayWrite(dir), SaveResult::AccessDenied, "",
         L"Access Denied: could not save file. You may want to change the default security "
         L"settings of the directory.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The document itself is valid, so each status comes from trying to write the destination.
        const SaveResult saved = doc.SaveToFile(c.path);
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.status, c.problem);
        EXPECT_EQ(saved.path, c.path);
        if (!c.reason.empty()) {
            EXPECT_EQ(saved.reason, c.reason);
        }
        EXPECT_FALSE(saved.reason.empty());
        // The console's first line, then the file and the system's reason.
        EXPECT_EQ(SaveFailureMessage(saved), c.message + platform::LocaleToWide(c.path) + L": " +
                                                 platform::LocaleToWide(saved.reason));
        EXPECT_EQ(SaveFailureReason(saved), "Could not save file: " + saved.reason);
    }
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.cfg"));
}

TEST_F(SignedFile, FailedSaveLeavesThePreviousFileAsItWas) {
    const std::string before = SavedText();
    ScriptedMessages messages;

    doc.Pairs().addPair("Broken", "two\r\nlines");  // cannot stand on one line
    // The CRLF value makes signing fail before any write, so the earlier file stays as it was.
    EXPECT_EQ(doc.SaveToFile(path).status, SaveResult::NotSigned);
    doc.Pairs().removePair("Broken");

    {  // a private key that cannot sign
        // A 100-byte private key with no public key; signing with it fails, which also gives
        // NotSigned.
        const testing_support::KeyStateFixture keys(std::string(100, '\x30'), "");
        EXPECT_EQ(doc.SaveToFile(path).status, SaveResult::NotSigned);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

// A file that verified with the administrator's key is never replaced by one the default key
// signs: with only the public key at hand, the save is refused and the file stays as it was;
// another file may still be written, signed with the default key.
TEST_F(SignedFile, AFileWithTheAdministratorsSignatureIsNotSignedAgainWithTheDefaultKey) {
    // The administrator's pair signs the first save.
    AdministratorKey keys;
    AddPathRule(doc, L"C:\\Tools\\app.exe");
    const std::string signedByAdministrator = SavedText();

    CConfigManager reopened;
    // The reopened document takes the public key found by discovery, so its load can recognise the
    // administrator's signature.
    reopened.UseDiscoveredAdministratorPublicKey();
    reopened.SetFileName(path);
    ASSERT_TRUE(reopened.LoadFromFile());
    EXPECT_TRUE(reopened.IsSignedWithAdministratorKey());
    EXPECT_TRUE(FileCarriesAdministratorSignature(path));

    ForgetPrivateKey();  // the medium with the private key is not there
    // With only the public key left, a save would be signed with the default key.
    ASSERT_TRUE(SigningFallsBackToDefaultKey());
    const SaveResult refused = reopened.SaveToFile(path);
    // Overwriting the administrator-signed file is refused; the result's reason holds the key
    // fingerprint that SaveFailureReason quotes.
    EXPECT_EQ(refused.status, SaveResult::KeepsAdministratorSignature);
    EXPECT_EQ(refused.path, path);
    EXPECT_EQ(refused.reason, AdministratorKeyFingerprint());
    EXPECT_EQ(ReadFileBytes(path), signedByAdministrator);
    EXPECT_EQ(SaveFailureReason(refused),
              "is signed with the administrator's key (fingerprint " +
                  AdministratorKeyFingerprint() +
                  "), but no private key that pairs with it was found; signing it with the "
                  "default key would make workstations refuse it. The file was not changed.");

    const std::string copy = (dir / "copy.cfg").string();
    // Another path carries no administrator's signature, so the same document saves there with the
    // default key and loads flagged as such.
    ASSERT_TRUE(reopened.SaveToFile(copy).ok());
    CConfigManager copied;
    copied.UseDiscoveredAdministratorPublicKey();
    copied.SetFileName(copy);
    ASSERT_TRUE(copied.LoadFromFile());
    EXPECT_TRUE(copied.IsSignedWithDefaultKey());
    EXPECT_FALSE(copied.IsSignedWithAdministratorKey());
    // A file signed with the default key may be signed with it again.
    EXPECT_TRUE(copied.SaveToFile(copy).ok());
}

TEST_F(SignedFile, WithoutTheAdministratorsPublicKeyNothingCarriesItsSignature) {
    // Saved with the default key and loaded without an administrator's public key: nothing counts
    // as the administrator's, and the save is not blocked.
    const std::string text = SavedText();
    CConfigManager reopened;
    reopened.SetFileName(path);
    ASSERT_TRUE(reopened.LoadFromFile());
    EXPECT_FALSE(reopened.IsSignedWithAdministratorKey());
    EXPECT_FALSE(FileCarriesAdministratorSignature(path));
    EXPECT_FALSE(SigningFallsBackToDefaultKey());
    EXPECT_TRUE(reopened.SaveToFile(path).ok());
}

// A signature made by a key in use over other bytes is told apart from a signature no key in use
// made: the first file was changed after it was signed.
TEST_F(SignedFile, ALoadTellsAFileChangedAfterSigningAndWhoseSignatureItCarries) {
    // Replaces "Applications=0" (14 characters) with "Applications=1", so the body no longer
    // matches its intact signature line.
    const auto changed = [](std::string text) {
        text.replace(text.find("Applications=0"), 14, "Applications=1");
        return text;
    };
    const std::vector<uint8_t> administrators = ReadKey("rsa2048-public.der");
    const std::string byDefaultKey = SavedText();
    std::string byAdministrator;
    {
        AdministratorKey keys;
        byAdministrator = SavedText();
    }
    std::string signatureChanged = byAdministrator;
    // Flips the low bit of one hex digit of the administrator's signature, so no key in use made
    // it.
    signatureChanged[signatureChanged.find("-=") + 10] ^= 1;
    const struct {
        const char* what;
        std::string text;
        std::vector<uint8_t> publicKey;
        LoadResult::Signer signer;
    } cases[] = {
        {"administrator's, body changed", changed(byAdministrator), administrators,
         LoadResult::Signer::Administrator},
        {"default key's, body changed, administrator's key in use", changed(byDefaultKey),
         administrators, LoadResult::Signer::Default},
        {"default key's, body changed, no administrator's key",
         changed(byDefaultKey),
         {},
         LoadResult::Signer::Default},
        {"administrator's, without its public key",
         changed(byAdministrator),
         {},
         LoadResult::Signer::Unknown},
        {"signature line changed", signatureChanged, administrators, LoadResult::Signer::Unknown},
    };
    // Each load is NotVerified; changedAfterSigningBy names the key in use whose signature the
    // line holds, or Unknown when none does, as for the administrator's signature loaded without
    // its key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.text);
        CConfigManager loaded;
        loaded.SetFileName(path);
        loaded.SetAdministratorPublicKey(c.publicKey);
        EXPECT_FALSE(loaded.LoadFromFile());
        EXPECT_EQ(loaded.LastLoadResult().status, LoadResult::NotVerified);
        EXPECT_EQ(loaded.LastLoadResult().changedAfterSigningBy, c.signer);
        EXPECT_FALSE(loaded.IsSignedWithAdministratorKey());
    }
}
