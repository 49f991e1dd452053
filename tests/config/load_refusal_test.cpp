#include "config/load_refusal.h"

#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "keys/key_fingerprint.h"
#include "tests/support/test_support.h"

namespace {

std::string AdministratorsPublicKey() {
    return testing_support::ReadFileBytes(std::string(VELMORA_TEST_DATA) +
                                          "/keys/rsa2048-public.der");
}

LoadOutcome Outcome(LoadOutcome::Problem problem) {
    LoadOutcome outcome;
    outcome.problem = problem;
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

    LoadOutcome unreadable = Outcome(LoadOutcome::CannotOpen);
    unreadable.reason = "Permission denied";
    LoadOutcome cut = Outcome(LoadOutcome::ShortRead);
    cut.reason = "Input/output error";
    LoadOutcome four = Outcome(LoadOutcome::SignatureLinesCancel);
    four.signatureLines = 4;
    LoadOutcome two = Outcome(LoadOutcome::SignatureLinesCancel);
    two.signatureLines = 2;
    LoadOutcome after = Outcome(LoadOutcome::LinesAfterSignature);
    after.line = 9;
    LoadOutcome changedByAdministrator = Outcome(LoadOutcome::NotVerified);
    changedByAdministrator.changedAfterSigningBy = LoadOutcome::Signer::Administrator;
    LoadOutcome changedByDefault = Outcome(LoadOutcome::NotVerified);
    changedByDefault.changedAfterSigningBy = LoadOutcome::Signer::Default;
    const LoadOutcome otherKey = Outcome(LoadOutcome::NotVerified);

    const struct {
        LoadOutcome outcome;
        std::string publicKey;
        bool publicKeyUnreadable;
        std::string reason;
    } cases[] = {
        {Outcome(LoadOutcome::Loaded), key, false, ""},
        {unreadable, key, false, "cannot be read: Permission denied"},
        {Outcome(LoadOutcome::Empty), key, false, "is empty"},
        {Outcome(LoadOutcome::TooLarge), key, false, "is larger than 16 MiB (16777216 bytes)"},
        {cut, key, false, "could not be read whole: Input/output error"},
        {Outcome(LoadOutcome::NoSignatureLine), key, false, "has no signature line"},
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(LoadRefusalReason(c.outcome, c.publicKey, c.publicKeyUnreadable), c.reason);
    }
}
