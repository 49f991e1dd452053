// Keys on a hardware token, against a SoftHSM2 token of the test's own.
#include "keys/token/token_key.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/config_manager.h"
#include "keys/key_discovery.h"
#include "keys/key_generation.h"
#include "keys/key_state.h"
#include "keys/key_status_text.h"
#include "keys/signature.h"
#include "platform/hex.h"
#include "tests/keys/fake_system.h"
#include "tests/keys/key_fixtures.h"
#include "tests/support/key_state_fixture.h"
#include "tests/support/softhsm_token.h"

using key_fixtures::Bytes;
using key_fixtures::Read;
using testing_support::ScriptedPin;
using testing_support::SoftHsmToken;

namespace {
// The test token's user PIN; scripts use it wherever the login must succeed.
const char kPin[] = "4711-velmora";

// Hex text of raw signature bytes, for comparison with the committed .sig file.
std::string Hex(const std::string& bytes) { return platform::HexText(Bytes(bytes), bytes.size()); }

class TokenKey : public ::testing::Test {
protected:
    // Skips rather than fails where no SoftHSM2 token can be made; once one can be, a token
    // problem is a failure.
    void SetUp() override {
        if (const std::string missing = SoftHsmToken::Missing(); !missing.empty())
            GTEST_SKIP() << "no SoftHSM2 token can be made here: " << missing;
        ASSERT_EQ(token.Problem(), "");
    }

    // The token holding the administrator's committed key, found by its public key.
    std::shared_ptr<PrivateKeySource> AdministratorKeyOnToken() {
        // Imports the committed private key and then searches by the committed public key. EXPECT
        // records an import or search problem without stopping the caller, which then gets a null
        // key.
        EXPECT_EQ(token.Import(Read("rsa2048-private.der")), "");
        TokenSearch search = FindTokenKey(Query());
        EXPECT_TRUE(search.key) << (search.problems.empty() ? "" : search.problems.front());
        return search.key;
    }

    // Modules to search, an optional token label, and the public key that the token's key must
    // match.
    TokenQuery Query(const std::string& label = "") const {
        return {{SoftHsmToken::kModule}, label, Read("rsa2048-public.der")};
    }

    // The signed file of a fresh document, from whichever key the key state holds.
    std::string SignedDocument() {
        // A fixed creation time and author make two builds comparable, so the texts match only if
        // their signatures are byte for byte identical.
        CConfigManager doc;
        doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
        std::string text, problem;
        EXPECT_TRUE(doc.BuildSignedText(text, &problem)) << problem;
        return text;
    }

    testing_support::KeyStateFixture keys;
    SoftHsmToken token;
};
}  // namespace

TEST_F(TokenKey, SignsTheDocumentByteForByteAsTheKeyFile) {
    // The file key comes first: its signed document is the reference the token must reproduce.
    keys.Install(Read("rsa2048-private.der"), Read("rsa2048-public.der"));
    const std::string fromFile = SignedDocument();

    ScriptedPin pin({kPin});
    // From here on, documents are signed with the key found on the token.
    ASSERT_TRUE(InstallTokenKey(AdministratorKeyOnToken(), Read("rsa2048-public.der")));
    EXPECT_EQ(SignedDocument(), fromFile);
    // The committed message and its signature made by an independent implementation.
    const SignResult signature =
        SigningTokenKey()->Sign(Bytes(Read("message.txt")), Read("message.txt").size());
    ASSERT_TRUE(signature.ok()) << signature.reason;
    // Comparing with the committed signature shows that the token signs exactly as the file key
    // does.
    EXPECT_EQ(Hex(signature.signature), Read("message.sig").substr(0, 2 * SIGNATURE_LENGTH));
    // The session stays logged in: one PIN for every save of the session.
    EXPECT_EQ(pin.Requests().size(), 1u);
    EXPECT_EQ(pin.Requests()[0].tokenLabel, "Velmora Test");
    EXPECT_EQ(pin.Requests()[0].attempt, 1);
    EXPECT_EQ(pin.Requests()[0].tries, PinTries::Normal);
}

TEST_F(TokenKey, WipesThePinOnceTheTokenHasSeenIt) {
    // One wrong PIN comes first, so the buffer inspected is the one from the successful second
    // login.
    ScriptedPin pin({"wrong PIN", kPin});
    std::shared_ptr<PrivateKeySource> key = AdministratorKeyOnToken();
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->Sign(Bytes(Read("message.txt")), Read("message.txt").size()).ok());
    ASSERT_NE(pin.LastBuffer(), nullptr);
    const PinBuffer& buffer = *pin.LastBuffer();
    EXPECT_EQ(buffer.size(), 0u);
    // Checks the whole capacity and not only size(): a cleared length with the digits still behind
    // it would fail here.
    EXPECT_TRUE(std::all_of(buffer.data(), buffer.data() + PinBuffer::kCapacity,
                            [](char c) { return c == 0; }));
}

TEST_F(TokenKey, WrongPinIsAskedAgainWithTheTriesLeftAsSoftHsmReportsThem) {
    // Six wrong PINs: SoftHSM2 sets "count low" after the first and never "final try" nor
    // "locked" (an unscripted final-try question would fail the test).
    ScriptedPin pin({"1111", "2222", "3333", "4444", "5555", "6666", kPin});
    std::shared_ptr<PrivateKeySource> key = AdministratorKeyOnToken();
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->Sign(Bytes(Read("message.txt")), Read("message.txt").size()).ok());
    // Six wrong PINs and then the right one make seven requests.
    ASSERT_EQ(pin.Requests().size(), 7u);
    for (size_t i = 0; i < pin.Requests().size(); ++i) {
        EXPECT_EQ(pin.Requests()[i].attempt, static_cast<int>(i + 1));
        // Attempts count up from 1; only the first comes before any wrong PIN, so only it reports
        // Normal.
        EXPECT_EQ(pin.Requests()[i].tries, i == 0 ? PinTries::Normal : PinTries::CountLow) << i;
    }
    EXPECT_TRUE(pin.FinalTryQuestions().empty());
}

TEST_F(TokenKey, AWrongPinCancelledNamesWhatTheTokenAllows) {
    // A null entry answers a request with no PIN; since one wrong PIN came first, the reason keeps
    // the tries warning.
    ScriptedPin pin({"1111", nullptr});
    std::shared_ptr<PrivateKeySource> key = AdministratorKeyOnToken();
    ASSERT_TRUE(key);
    const SignResult result = key->Sign(Bytes(Read("message.txt")), Read("message.txt").size());
    EXPECT_EQ(result.status, SignResult::Cancelled);
    EXPECT_EQ(result.reason,
              "wrong PIN for the token \"Velmora Test\": few tries left before the token locks");
}

TEST_F(TokenKey, CancelledPinFailsTheSaveAndKeepsTheFile) {
    ScriptedPin pin({nullptr});
    ASSERT_TRUE(InstallTokenKey(AdministratorKeyOnToken(), Read("rsa2048-public.der")));
    // The target file sits in the token's own directory and already holds "before", so any write
    // by a failed save would show.
    const std::string path = (token.Dir() / "site.cfg").string();
    testing_support::WriteFileBytes(path, "before");
    CConfigManager doc;
    doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    const SaveResult saved = doc.SaveToFile(path);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(SaveFailureReason(saved),
              "Could not save file: no PIN was entered for the token \"Velmora Test\". The file "
              "on disk was not changed.");
    // Checks the bytes on disk, not only the reported result.
    EXPECT_EQ(testing_support::ReadFileBytes(path), "before");
}

TEST_F(TokenKey, DiscoveryTakesTheTokenOnlyForTheAdministratorsKey) {
    const struct {
        const char* name;
        std::string importedKey;
        bool found;
    } cases[] = {
        {"the administrator's key", Read("rsa2048-private.der"), true},
        {"a key of another pair",
         [] {
             NewKeyPair other;
             EXPECT_TRUE(other.Generate());
             return std::string(other.PrivateKey());
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoftHsmToken own("Velmora Disc");
        ASSERT_EQ(own.Problem(), "");
        ASSERT_EQ(own.Import(c.importedKey), "");
        // Only the token can supply a private key here.
        FakeSystem system;  // no key file anywhere
        KeyDiscoveryRoots roots = system.Roots();
        roots.tokenModuleList = (own.Dir() / "pkcs11.conf").string();
        // The module list holds a comment line, an empty line and the module path with spaces
        // around it; discovery must skip the first two and trim the third.
        testing_support::WriteFileBytes(
            roots.tokenModuleList,
            "# the test's token\n\n  " + std::string(SoftHsmToken::kModule) + "  \n");
        KeyRecord record;
        record.PublicKeyPresent = true;
        const std::string publicKey = Read("rsa2048-public.der");
        record.publicKey.assign(publicKey.begin(), publicKey.end());
        // LoadKeys looks for the private key that matches record.publicKey and, when none is
        // found, records why the token was passed over.
        LoadKeys(record, roots);
        EXPECT_EQ(record.PrivateKeyFound, c.found);
        EXPECT_EQ(SigningTokenKey() != nullptr, c.found);
        if (c.found) {
            EXPECT_EQ(KeyStatusText(true), L" [ using private key on token \"Velmora Disc\" ]");
            EXPECT_TRUE(record.tokenProblems.empty());
        } else {
            ASSERT_EQ(record.tokenProblems.size(), 1u);
            EXPECT_NE(record.tokenProblems[0].find(
                          "the token \"Velmora Disc\" (" + std::string(SoftHsmToken::kModule) +
                          ") shows no RSA 2048-bit key of the administrator's public key"),
                      std::string::npos)
                << record.tokenProblems[0];
        }
        // Clears the key state that discovery set, so the next case starts with no signing key.
        ForgetKeys();
    }
}

TEST_F(TokenKey, ModulesThatDoNotLoadAreNamed) {
    const std::string notAModule = (token.Dir() / "softhsm2.conf").string();
    // A path that does not exist, and a file that exists but is a SoftHSM2 configuration rather
    // than a library.
    const struct { std::string module; } cases[] = {{"/no/such/module.so"}, {notAModule}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        TokenQuery query = Query();
        query.modules = {c.module};
        const TokenSearch search = FindTokenKey(query);
        EXPECT_FALSE(search.key);
        ASSERT_FALSE(search.problems.empty());
        // Each problem starts with the module path, so it names the entry that failed.
        EXPECT_EQ(search.problems[0].rfind(c.module + ": not a PKCS #11 module that loads: ", 0),
                  0u)
            << search.problems[0];
    }
}

TEST_F(TokenKey, ATokenWithoutTheKeyOrOfAnotherLabelGivesNone) {
    const struct {
        const char* label;
        std::string problem;
    } cases[] = {
        {"", "the token \"Velmora Test\" (" + std::string(SoftHsmToken::kModule) +
                 ") shows no RSA 2048-bit key of the administrator's public key"},
        {"Elsewhere", "no token labelled \"Elsewhere\" in " + std::string(SoftHsmToken::kModule)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TokenSearch search = FindTokenKey(Query(c.label));
        EXPECT_FALSE(search.key);
        ASSERT_EQ(search.problems.size(), 1u);
        // Only the start is compared, so details added after it may change.
        EXPECT_EQ(search.problems[0].substr(0, c.problem.size()), c.problem);
    }
}

TEST_F(TokenKey, GeneratesAPairThatSignsAndVerifies) {
    ScriptedPin pin({kPin, kPin});
    TokenQuery query = Query("Velmora Test");
    const TokenKeyGeneration generated = GenerateTokenKeyPair(query);
    ASSERT_NE(generated.publicKey, "") << generated.problem;
    // The search then uses the generated public key, so it finds the new pair and not the
    // committed one.
    query.publicKey = generated.publicKey;
    const TokenSearch search = FindTokenKey(query);
    ASSERT_TRUE(search.key);
    const std::string message = Read("message.txt");
    const SignResult signature = search.key->Sign(Bytes(message), message.size());
    ASSERT_TRUE(signature.ok()) << signature.reason;
    // Verification runs in software against the DER public key that generation returned, so the
    // pair made on the token also works outside it.
    EXPECT_TRUE(VerifySignature(Bytes(message), message.size(), Hex(signature.signature).c_str(),
                                Bytes(generated.publicKey), generated.publicKey.size()));
}
