/*
 * Table-driven tests of CheckPathRule, the check that runs on a path the administrator types for a
 * rule. Each CheckCase holds the typed text, the answers to script and what must come out: the
 * verdict, the message ids in order, the text after trimming and the ownership flag. The
 * parameterized test runs the check against a ScriptedMessages that hands out the queued answers
 * and records every message. It then compares each message's text, buttons and icon with the
 * string resource for its id. A second test sends every accepted path through CRule encoding and
 * decoding under all four option combinations, and a third pins the wording of the collision
 * message.
 */
#include "rules/path_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <vector>

#include "config/rule.h"
#include "platform/locale_text.h"
#include "platform/resources.h"
#include "tests/support/test_support.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing_support::ScriptedMessages;

namespace {
constexpr MsgAnswer Yes = MsgAnswer::Yes;
constexpr MsgAnswer No = MsgAnswer::No;

// One typed path, what the administrator answers, and what the check must do with it.
struct CheckCase {
    // what is also the source of the gtest case name through CaseName, so after its
    // non-alphanumeric characters are dropped it must be non-empty and differ from every other
    // row's, since gtest rejects empty or duplicate parameter names.
    CheckCase(const char* what, std::wstring typed) : what(what), typed(std::move(typed)) {}
    // Each builder returns a changed copy made by With, so a table row is one chain of const calls
    // on a temporary and no row can change another.
    CheckCase Ownership() const {
        return With([](CheckCase& c) { c.ownershipCheck = true; });
    }
    CheckCase Answers(std::vector<MsgAnswer> a) const {
        return With([&](CheckCase& c) { c.answers = a; });
    }
    CheckCase Shows(std::vector<unsigned> ids) const {
        return With([&](CheckCase& c) { c.messageIds = ids; });
    }
    CheckCase Accepted() const {
        return With([](CheckCase& c) { c.accepted = true; });
    }
    CheckCase LeavesText(std::wstring t) const {
        return With([&](CheckCase& c) { c.checkedText = t; });
    }
    CheckCase SwitchesOwnershipOff() const {
        return With([](CheckCase& c) { c.ownershipAfter = false; });
    }

    const char* what;
    std::wstring typed;
    // Each field starts at the outcome of a plain refusal: no question, no message, not accepted,
    // text and ownership unchanged; a row overrides only what differs.
    bool ownershipCheck = false;
    // Handed to the scripted messages in this order, one per question the check asks.
    std::vector<MsgAnswer> answers;
    std::vector<unsigned> messageIds;  // in the order shown
    // False unless a row calls Accepted, so a row with only Shows expects CheckPathRule to return
    // false.
    bool accepted = false;
    std::optional<std::wstring> checkedText;  // when it differs from what was typed
    std::optional<bool> ownershipAfter;       // when it differs from what went in

private:
    template <typename F>
    CheckCase With(F change) const {
        CheckCase copy = *this;
        change(copy);
        return copy;
    }
};

// Three characters for the drive and backslash plus 253 letters gives 256, the longest text the
// table accepts; appending one more letter gives the 257-character row that expects 62408.
const std::wstring k256 = L"C:\\" + std::wstring(253, L'a');

// Rows that the codec can't store faithfully are refused with 62413: a wildcard or question mark
// followed by a lowercase r, o, d or p would read back as a marker or placeholder, e.g. C*p
// decodes to %ProgramFiles%; the uppercase letters in the "another case" row are accepted. A
// wildcard is allowed only in the file name or before the first backslash.
const CheckCase kCheckCases[] = {
    CheckCase("plain path", L"C:\\Tools\\app.exe").Accepted(),
    CheckCase("two blanks before, one after", L"  C:\\Tools\\app.exe ")
        .Accepted()
        .LeavesText(L"C:\\Tools\\app.exe"),
    CheckCase("tabs and line feeds", L"\t\nC:\\a.exe\r\n").Accepted().LeavesText(L"C:\\a.exe"),
    CheckCase("blanks inside stay", L"C:\\My Tools\\my app.exe").Accepted(),
    CheckCase("empty", L"").Shows({62407}),
    CheckCase("only blanks", L" \t ").Shows({62407}).LeavesText(L""),
    CheckCase("256 characters", k256).Accepted(),
    CheckCase("257 characters", k256 + L"b").Shows({62408}),
    CheckCase("256 after trimming", L" " + k256 + L"\t ").Accepted().LeavesText(k256),
    CheckCase("wildcard in the file name", L"C:\\Tools\\*.exe").Accepted(),
    CheckCase("question mark in the file name", L"C:\\Tools\\app?.exe").Accepted(),
    CheckCase("wildcard in a folder", L"C:\\To*ls\\app.exe").Shows({62403}),
    CheckCase("question mark in a folder", L"C:\\T?ols\\app.exe").Shows({62403}),
    CheckCase("wildcard before the first backslash", L"C*\\Tools\\app.exe").Accepted(),
    CheckCase("leading wildcard", L"*.exe").Shows({62406}),
    CheckCase("leading question mark", L"?.exe").Shows({62406}),
    CheckCase("bar in the file name", L"C:\\Tools\\a|b.exe").Shows({62412}),
    CheckCase("file name beginning with a bar", L"C:\\Tools\\|a.exe").Shows({62412}),
    CheckCase("drive-relative name", L"C:app.exe").Shows({62412}),
    CheckCase("only backslash first", L"\\app.exe").Shows({62412}),
    CheckCase("bar in a folder", L"C:\\To|ols\\a.exe").Shows({62410}),
    CheckCase("text beginning with a less-than sign", L"<dir\\app.exe").Shows({62410}),
    CheckCase("folder with a slash", L"C:\\a/b\\app.exe").Shows({62410}),
    CheckCase("colon in a folder", L"C:\\a:b\\app.exe").Accepted(),
    CheckCase("con", L"C:\\Tools\\con").Shows({62411}),
    CheckCase("LPT9", L"C:\\Tools\\LPT9").Shows({62411}),
    CheckCase("Clock dollar", L"C:\\Tools\\Clock$").Shows({62411}),
    CheckCase("reserved name with extension", L"C:\\Tools\\NUL.txt").Accepted(),
    CheckCase("COM10", L"C:\\Tools\\COM10").Accepted(),
    CheckCase("trailing backslash, Yes", L"C:\\Tools\\").Answers({Yes}).Shows({62404}).Accepted(),
    CheckCase("trailing backslash, No", L"C:\\Tools\\").Answers({No}).Shows({62404}),
    CheckCase("network share with ownership, Yes", L"\\\\server\\share\\app.exe")
        .Ownership()
        .Answers({Yes})
        .Shows({62405})
        .Accepted()
        .SwitchesOwnershipOff(),
    CheckCase("network share with ownership, No", L"\\\\server\\share\\app.exe")
        .Ownership()
        .Answers({No})
        .Shows({62405}),
    CheckCase("network share without ownership", L"\\\\server\\share\\app.exe").Accepted(),
    CheckCase("local path with ownership", L"C:\\Tools\\app.exe").Ownership().Accepted(),
    CheckCase("placeholders", L"%ProgramFiles%\\Tools\\app.exe").Accepted(),
    CheckCase("wildcard then r", L"C:\\Tools\\*run.exe").Shows({62413}),
    CheckCase("question mark then o", L"C:\\Tools\\a?o.exe").Shows({62413}),
    CheckCase("question mark then r", L"C:\\Tools\\?r.exe").Shows({62413}),
    CheckCase("wildcard then d", L"C:\\Tools\\*dat.exe").Shows({62413}),
    CheckCase("wildcard then p", L"C*p\\app.exe").Shows({62413}),
    CheckCase("marker letters in another case", L"C:\\Tools\\*R?O*D*P.exe").Accepted(),
    CheckCase("leading wildcard then r", L"*run.exe").Shows({62406}),
    CheckCase("question answered, then collision", L"\\\\server\\share\\*run.exe")
        .Ownership()
        .Answers({Yes})
        .Shows({62405, 62413})
        .SwitchesOwnershipOff(),
};

// In the table, 62404 (trailing backslash) and 62405 (network share with ownership) are the only
// messages that take an answer, so only they expect Yes and No buttons.
MsgButtons ExpectedButtons(unsigned id) {
    return id == 62404 || id == 62405 ? MsgButtons::YesNo : MsgButtons::Ok;
}

// Only the trailing-backslash question carries the exclamation icon; every other message expects
// the stop icon.
MsgIcon ExpectedIcon(unsigned id) { return id == 62404 ? MsgIcon::Exclamation : MsgIcon::Stop; }

class PathCheck : public ::testing::TestWithParam<CheckCase> {};

// Keeps letters and digits only, since gtest accepts nothing else in a parameter name: "two blanks
// before, one after" becomes "twoblanksbeforeoneafter".
std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}
}  // namespace

TEST_P(PathCheck, ShowsItsMessagesAndAnswers) {
    const CheckCase& c = GetParam();
    ScriptedMessages messages;
    // Queued before the check runs, in the order its questions come.
    for (const MsgAnswer answer : c.answers) messages.Answer(answer);
    // Made last, so the process-wide one: the check asks only what its caller passes.
    ScriptedMessages installed;
    // Copies of the inputs, because CheckPathRule takes both by reference and may trim the text or
    // switch ownership off.
    std::wstring text = c.typed;
    bool ownershipCheck = c.ownershipCheck;

    EXPECT_EQ(CheckPathRule(text, ownershipCheck, messages), c.accepted);
    // An empty record on the installed instance shows every message went to the one passed in.
    EXPECT_TRUE(installed.Shown().empty());

    // Without a checkedText the text must come back exactly as typed, and likewise for the
    // ownership flag below.
    EXPECT_EQ(text, c.checkedText.value_or(c.typed));
    EXPECT_EQ(ownershipCheck, c.ownershipAfter.value_or(c.ownershipCheck));
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the recorded messages.
    ASSERT_EQ(messages.Shown().size(), c.messageIds.size());
    for (size_t i = 0; i < c.messageIds.size(); ++i) {
        const unsigned id = c.messageIds[i];
        const platform::Message& shown = messages.Shown()[i];
        // Without this, a missing resource would make the next comparison pass on two empty
        // strings.
        EXPECT_FALSE(platform::LoadStringRes(id).empty()) << id;
        EXPECT_EQ(shown.text, platform::LoadStringRes(id)) << "expected message " << id;
        EXPECT_EQ(shown.buttons, ExpectedButtons(id)) << id;
        EXPECT_EQ(shown.icon, ExpectedIcon(id)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathCheck, ::testing::ValuesIn(kCheckCases), CaseName);

// Whatever the check lets through comes back from the file as the same path and options.
TEST(PathCheckStoredForm, AcceptedPathsSurviveARoundTrip) {
    // Only accepted rows, and with the trimmed text, since that is what would be stored.
    for (const CheckCase& c : kCheckCases) {
        if (!c.accepted) continue;
        const std::wstring path = c.checkedText.value_or(c.typed);
        for (const bool ownership : {false, true}) {
            for (const bool recursive : {false, true}) {
                CRule stored;
                stored.SetPath(path);
                stored.SetOwnershipCheck(ownership);
                stored.SetRecursive(recursive);
                // Every accepted row has a non-empty path, so encoding must succeed; an empty path
                // is the case where EncodePath returns false.
                ASSERT_TRUE(stored.EncodePath());
                CRule loaded;
                loaded.SetEncodedPath(stored.GetEncodedPath());
                loaded.DecodePath();
                EXPECT_EQ(loaded.GetPath(), path) << c.what;
                EXPECT_EQ(loaded.GetOwnershipCheck(), ownership) << c.what;
                EXPECT_EQ(loaded.GetRecursive(), recursive) << c.what;
            }
        }
    }
}

// The collision message is shown for all five pairs in the table, so it must keep naming each of
// them.
TEST(PathCheckMessages, CollisionMessageNamesTheCharacterPairs) {
    const std::wstring text = platform::LoadStringRes(62413);
    for (const wchar_t* pair : {L"?o", L"?r", L"*d", L"*r", L"*p"})
        EXPECT_NE(text.find(pair), std::wstring::npos) << platform::WideToLocale(pair);
}
