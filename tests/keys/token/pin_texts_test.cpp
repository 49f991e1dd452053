// What the administrator is told when a token refuses a PIN, from the token's flags.
#include <gtest/gtest.h>

#include "keys/token/pkcs11_texts.h"

TEST(PinTexts, WrongPinSaysWhatTheFlagsSayOfTheTriesLeft) {
    const std::string wrong = "wrong PIN for the token \"Admin\"";
    const std::string locked =
        "the token \"Admin\" is locked after too many wrong PINs and cannot sign; no PIN is asked "
        "for it. Its security officer's PIN (SO PIN) unlocks it: set a new user PIN with the "
        "token's own tools (for example pkcs11-tool --login --login-type so --init-pin)";
    // Each row pairs token flags with the whole text. In the last row the locked flag wins even
    // with count low set, so the lock text replaces the wrong-PIN text entirely.
    const struct {
        CK_FLAGS flags;
        std::string text;
    } cases[] = {
        {0, wrong},
        {CKF_USER_PIN_COUNT_LOW, wrong + ": few tries left before the token locks"},
        {CKF_USER_PIN_COUNT_LOW | CKF_USER_PIN_FINAL_TRY,
         wrong + ": one try left; one more wrong PIN locks the token"},
        {CKF_USER_PIN_COUNT_LOW | CKF_USER_PIN_LOCKED, locked},
    };
    for (const auto& c : cases) EXPECT_EQ(WrongPinText("Admin", c.flags), c.text) << c.flags;
}

TEST(PinTexts, TheFlagsGiveTheTriesLeftAndTheRequestSaysThem) {
    // Tokens set "count low" with "final try"; "final try" alone is taken as well.
    const struct {
        CK_FLAGS flags;
        PinTries tries;
        // first is the note for attempt 1 and again is the note for attempt 2 of the same request,
        // with the same tries.
        std::string first, again;
    } cases[] = {
        {0, PinTries::Normal, "", "Wrong PIN."},
        {CKF_LOGIN_REQUIRED | CKF_USER_PIN_INITIALIZED, PinTries::Normal, "", "Wrong PIN."},
        {CKF_USER_PIN_COUNT_LOW, PinTries::CountLow,
         "The token allows only a few more tries before it locks.",
         "Wrong PIN. The token allows only a few more tries before it locks."},
        {CKF_USER_PIN_COUNT_LOW | CKF_USER_PIN_FINAL_TRY, PinTries::FinalTry,
         "One more wrong PIN locks the token.", "Wrong PIN. One more wrong PIN locks the token."},
        {CKF_USER_PIN_FINAL_TRY, PinTries::FinalTry, "One more wrong PIN locks the token.",
         "Wrong PIN. One more wrong PIN locks the token."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // PinTriesOf looks only at the count-low and final-try bits, so login-required and
        // PIN-initialized alone still give Normal.
        EXPECT_EQ(PinTriesOf(c.flags), c.tries);
        EXPECT_EQ(PinRequestNote({"Admin", 1, c.tries}), c.first);
        // From the second attempt on, the note starts with "Wrong PIN." and then adds the same
        // tries note as the first attempt; a Normal first attempt gets no note at all.
        EXPECT_EQ(PinRequestNote({"Admin", 2, c.tries}), c.again);
    }
    EXPECT_EQ(FinalTryQuestion("Admin"),
              "One more wrong PIN locks the token \"Admin\"; then only its security officer's PIN "
              "(SO PIN) unlocks it. Enter the PIN anyway?");
}

TEST(PinTexts, TokenLabelLosesItsPadding) {
    // A token label is a 32-byte field padded with spaces and has no terminating NUL.
    CK_UTF8CHAR label[32];
    std::fill(std::begin(label), std::end(label), ' ');
    // Copies the 13 letters without the NUL, so TokenLabel has to drop the 19 trailing spaces.
    std::copy_n("Velmora Admin", 13, label);
    EXPECT_EQ(TokenLabel(label), "Velmora Admin");
}
