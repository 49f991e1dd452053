// What the administrator is told when a token refuses a PIN, from the token's flags.
#include <gtest/gtest.h>

#include "keys/token/pkcs11_texts.h"

TEST(PinTexts, WrongPinSaysWhatTheFlagsSayOfTheTriesLeft) {
    const std::string wrong = "wrong PIN for the token \"Admin\"";
    const std::string locked =
        "the token \"Admin\" is locked after too many wrong PINs: its security officer must "
        "unlock it (or reset its PIN) before it can sign";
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

TEST(PinTexts, TokenLabelLosesItsPadding) {
    CK_UTF8CHAR label[32];
    std::fill(std::begin(label), std::end(label), ' ');
    std::copy_n("Velmora Admin", 13, label);
    EXPECT_EQ(TokenLabel(label), "Velmora Admin");
}
