// The login against a token of the test's own that counts wrong PINs and locks, as smart cards
// do: SoftHSM2 tokens never report the final try or lock.
#include <gtest/gtest.h>

#include <cstring>

#include "keys/token/pkcs11_session.h"
#include "keys/token/pkcs11_texts.h"
#include "tests/support/softhsm_token.h"

using testing_support::ScriptedPin;

namespace {
// The only PIN the fake token accepts; any other PIN counts as wrong.
constexpr char kRightPin[] = "1234";
constexpr int kMaxTries = 3;

// The one token behind the fake module: its tries left and the logins it saw.
struct CountingToken {
    // Starts full and is reset by each test case before its session is made.
    int triesLeft = kMaxTries;
    // Counts every C_Login call, including ones refused because the token is locked.
    int logins = 0;
} token;

// Derives the flags from triesLeft alone, as a card reports them: 3 gives no tries flag, 2 gives
// count low, 1 adds final try, and 0 adds locked to count low.
CK_RV GetTokenInfo(CK_SLOT_ID, CK_TOKEN_INFO* info) {
    *info = {};
    info->flags = CKF_LOGIN_REQUIRED;
    if (token.triesLeft < kMaxTries) info->flags |= CKF_USER_PIN_COUNT_LOW;
    if (token.triesLeft == 1) info->flags |= CKF_USER_PIN_FINAL_TRY;
    if (token.triesLeft == 0) info->flags |= CKF_USER_PIN_LOCKED;
    return CKR_OK;
}

CK_RV OpenSession(CK_SLOT_ID, CK_FLAGS, void*, CK_NOTIFY, CK_SESSION_HANDLE* session) {
    *session = 1;
    return CKR_OK;
}

CK_RV CloseSession(CK_SESSION_HANDLE) { return CKR_OK; }

CK_RV Login(CK_SESSION_HANDLE, CK_USER_TYPE, CK_UTF8CHAR* pin, CK_ULONG length) {
    ++token.logins;
    // A locked token refuses before comparing the PIN, so triesLeft never goes below zero.
    if (token.triesLeft == 0) return CKR_PIN_LOCKED;
    if (length == std::strlen(kRightPin) && std::memcmp(pin, kRightPin, length) == 0) {
        // The right PIN restores every try, which the cases expecting kMaxTries after signing rely
        // on.
        token.triesLeft = kMaxTries;
        return CKR_OK;
    }
    --token.triesLeft;
    return CKR_PIN_INCORRECT;
}

// Only the four entry points that the login uses are set; every other entry of the
// value-initialised list stays null.
CK_FUNCTION_LIST CountingModule() {
    CK_FUNCTION_LIST functions{};
    functions.C_GetTokenInfo = GetTokenInfo;
    functions.C_OpenSession = OpenSession;
    functions.C_CloseSession = CloseSession;
    functions.C_Login = Login;
    return functions;
}

// One expected PIN request: its attempt number and the tries it was told of.
struct Asked {
    int attempt;
    PinTries tries;
};
}  // namespace

TEST(PinTries, TheFinalTryIsOnlyMadeWhenConfirmedAndALockedTokenIsNotAsked) {
    const std::string lastWrong =
        "wrong PIN for the token \"Card\": one try left; one more wrong PIN locks the token";
    // First case traced: with 3 tries, two wrong PINs leave 1, so the final-try question comes
    // before a third request. It is declined, and LogIn ends Cancelled with the last wrong-PIN
    // text, after 2 logins and with 1 try left.
    const struct {
        const char* name;
        int triesLeft;
        std::vector<const char*> pins;
        std::vector<bool> finalTryAnswers;
        SignResult::Status status;
        std::string reason;
        std::vector<Asked> asked;
        int logins;
        int triesLeftAfter;
    } cases[] = {
        {"two wrong PINs, the final try declined",
         kMaxTries,
         {"0000", "0000"},
         {false},
         SignResult::Cancelled,
         lastWrong,
         {{1, PinTries::Normal}, {2, PinTries::CountLow}},
         2,
         1},
        {"the final try confirmed with the right PIN",
         kMaxTries,
         {"0000", "0000", kRightPin},
         {true},
         SignResult::Signed,
         "",
         {{1, PinTries::Normal}, {2, PinTries::CountLow}, {3, PinTries::FinalTry}},
         3,
         kMaxTries},
        {"the final try confirmed with a wrong PIN locks, and nothing more is asked",
         kMaxTries,
         {"0000", "0000", "0000"},
         {true},
         SignResult::Failed,
         LockedTokenText("Card"),
         {{1, PinTries::Normal}, {2, PinTries::CountLow}, {3, PinTries::FinalTry}},
         3,
         0},
        {"on the final try already, declined before any PIN",
         1,
         {},
         {false},
         SignResult::Cancelled,
         FinalTryDeclinedText("Card"),
         {},
         0,
         1},
        {"few tries left already: said on the first request",
         2,
         {kRightPin},
         {},
         SignResult::Signed,
         "",
         {{1, PinTries::CountLow}},
         1,
         kMaxTries},
        {"locked already", 0, {}, {}, SignResult::Failed, LockedTokenText("Card"), {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The token is global, so each case resets its tries and its login count before making a
        // session.
        token = {c.triesLeft, 0};
        CK_FUNCTION_LIST functions = CountingModule();
        Pkcs11Session session(nullptr, &functions, 0, "Card");
        ScriptedPin pin(c.pins, c.finalTryAnswers);
        const SignResult result = session.LogIn();
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.reason, c.reason);
        // ASSERT, so the index loop below never reads past the requests actually made.
        ASSERT_EQ(pin.Requests().size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_EQ(pin.Requests()[i].tokenLabel, "Card");
            EXPECT_EQ(pin.Requests()[i].attempt, c.asked[i].attempt);
            EXPECT_EQ(pin.Requests()[i].tries, c.asked[i].tries) << "request " << i + 1;
        }
        // Each question was put on the final try, and every scripted answer was asked for.
        EXPECT_EQ(pin.FinalTryQuestions().size(), c.finalTryAnswers.size());
        for (const PinRequest& question : pin.FinalTryQuestions())
            EXPECT_EQ(question.tries, PinTries::FinalTry);
        // The login count shows whether the token was reached at all: it stays 0 for the declined
        // and locked cases.
        EXPECT_EQ(token.logins, c.logins);
        EXPECT_EQ(token.triesLeft, c.triesLeftAfter);
    }
}
