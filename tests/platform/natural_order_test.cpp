#include "platform/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NaturalOrder, NumbersCompareByValueAndLettersIgnoreTheirCase) {
    const struct {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"tool2.exe", L"tool10.exe"},
        {L"tool9", L"tool10"},
        {L"a2b3", L"a2b12"},
        {L"1", L"02"},                // value first: 1 < 2 whatever the zeros
        {L"file02", L"file2"},        // the same value: the plain order decides
        {L"Tool.exe", L"tool.exe"},   // the same but for case: the plain order decides
        {L"apple", L"Banana"},        // A to Z in either case alike
        {L"tool", L"tool1"},          // a prefix first
        {L"tool.exe", L"tool1.exe"},  // '.' before a digit, as the characters stand
        {L"99999999999999999999", L"100000000000000000000"},  // beyond any integer type
        {L"C:\\a\\x10", L"C:\\b\\x2"},                        // the folder decides first
        {L"\u00e9t\u00e92", L"\u00e9t\u00e910"},              // beyond ASCII, as it stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.before) + L" < " + c.after);
        EXPECT_TRUE(platform::NaturalLess(c.before, c.after));
        EXPECT_FALSE(platform::NaturalLess(c.after, c.before));
    }
    for (const wchar_t* name : {L"", L"tool10", L"007"})
        EXPECT_FALSE(platform::NaturalLess(name, name)) << "irreflexive";
}

TEST(NaturalOrder, SortsAFolderOfNumberedTools) {
    std::vector<std::wstring> names = {L"tool10.exe", L"Tool1.exe", L"tool2.exe", L"setup.exe",
                                       L"tool1.exe"};
    std::sort(names.begin(), names.end(), platform::NaturalLess);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"setup.exe", L"Tool1.exe", L"tool1.exe",
                                                L"tool2.exe", L"tool10.exe"}));
}

}  // namespace
