/*
 * Checks that LoadRefusalReason turns a LoadResult, the administrator's public key bytes and a
 * flag for an unreadable key into one reason text. Each case builds an outcome with only the
 * fields its status uses and compares the exact text.
 */
#include "config/load_refusal.h"

#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "keys/key_fingerprint.h"
#include "tests/support/test_support.h"

namespace {

// The DER public key from the test data; its fingerprint, from KeyFingerprint, is what the reasons
// quote for the administrator's key.
std::string AdministratorsPublicKey() {
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) +
                                          "/keys/rsa2048-public.der");
}

// Only the status is set; reason, signatureLines, line and the signer keep their defaults unless a
// case sets them.
LoadResult Outcome(LoadResult::Status problem) {
    LoadResult outcome;
    outcome.status = problem;
    return outcome;
}

}  // namespace

// The console's box and velmora-cfg's line give the same reason, whatever stopped the file.
TEST(LoadRefusalReason, NamesWhatIsWrongWithTheFile) {
    const std::string key = AdministratorsPublicKey();
    const std::string administrators =
        "the administrator's key (fingerprint " + KeyFingerprint(key).value() + ")";
    const std::string defaultKey = "the default key (fingerprint " + DefaultKeyFingerprint() + ")";
    const std::string anotherKey = ": another key signed it, or its signature line was changed";

    LoadResult unreadable = Outcome(LoadResult::CannotOpen);
    unreadable.reason = "Permission denied";
    LoadResult cut = Outcome(LoadResult::ShortRead);
    cut.reason = "Input/output error";
    // Four signature lines are given in digits with a note that they cancel in pairs, while two
    // are spelled out as a word.
    LoadResult four = Outcome(LoadResult::SignatureLinesCancel);
    four.signatureLines = 4;
    LoadResult two = Outcome(LoadResult::SignatureLinesCancel);
    two.signatureLines = 2;
    LoadResult after = Outcome(LoadResult::LinesAfterSignature);
    after.line = 9;
    LoadResult changedByAdministrator = Outcome(LoadResult::NotVerified);
    changedByAdministrator.changedAfterSigningBy = LoadResult::Signer::Administrator;
    LoadResult changedByDefault = Outcome(LoadResult::NotVerified);
    changedByDefault.changedAfterSigningBy = LoadResult::Signer::Default;
    // No signer is set here, so the reason says neither key verifies rather than that the file was
    // changed after signing.
    const LoadResult otherKey = Outcome(LoadResult::NotVerified);

    // With no public key, the reason names only the default key and says whether the
    // administrator's key was absent or unreadable; Loaded gives an empty reason.
    const struct {
        LoadResult outcome;
        std::string publicKey;
        bool publicKeyUnreadable;
        std::string reason;
    } cases[] = {
        {Outcome(LoadResult::Loaded), key, false, ""},
        {unreadable, key, false, "cannot be read: Permission denied"},
        {Outcome(LoadResult::Empty), key, false, "is empty"},
        {Outcome(LoadResult::TooLarge), key, false, "is larger than 16 MiB (16777216 bytes)"},
        {cut, key, false, "could not be read whole: Input/output error"},
        {Outcome(LoadResult::NoSignatureLine), key, false, "has no signature line"},
        {two, key, false, "has two signature lines"},
        {four, key, false, "has 4 signature lines, which cancel in pairs"},
        {after, key, false, "has lines after its signature line (line 9)"},
        {changedByAdministrator, key, false,
         "signature does not verify: the file was changed after it was signed with " +
             administrators},
        {changedByDefault, key, false,
         "signature does not verify: the file was changed after it was signed with " + defaultKey},
        {otherKey, key, false,
         "signature does not verify with " + administrators + " nor with the default key" +
             anotherKey},
        {otherKey, "", false,
         "signature does not verify with the default key (no administrator's public key was "
         "found)" +
             anotherKey},
        {otherKey, "", true,
         "signature does not verify with the default key (the administrator's public key could "
         "not be read)" +
             anotherKey},
    };
    // The expected text labels each failure, so a wrong case can be found by its reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(LoadRefusalReason(c.outcome, c.publicKey, c.publicKeyUnreadable), c.reason);
    }
}
