#include "app/command_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandTexts, CutCountsUtf16UnitsAndNeverSplitsACharacter) {
    struct Case {
        std::wstring text;
        size_t units;
        std::wstring cut;
    } cases[] = {
        {L"short", 79, L"short"},
        {std::wstring(100, L'x'), 79, std::wstring(79, L'x')},
        {L"ab\U0001F511cd", 3, L"ab"},  // the key emoji takes two units: it does not fit in one
        {L"ab\U0001F511cd", 4, L"ab\U0001F511"},
        {L"", 79, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(CutToUtf16Units(c.text, c.units), c.cut);
}

}  // namespace
