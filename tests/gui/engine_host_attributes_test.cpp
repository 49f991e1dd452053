// A start tag's attributes read as written, beside what wxHtml makes of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/engine_host.h"

namespace {

// The input mixes spacing around the equals sign, unquoted, double-quoted and single-quoted
// values, entities, a bare attribute and a quoted '>', which must not end the tag early.
TEST(RawAttributes, KeepCaseAndAcceptEveryQuotingStyle) {
    const auto attributes = ParseRawAttributes(
        L"<input type=\"button\" width= 80 height =30 id=btnEdit3 value=\"Say &quot;hi&quot; "
        L"&amp; go\" name=btnEdit3 checked data-x='a>b' style=\"float: right\"/>");
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"type", L"button"},
        {L"width", L"80"},
        {L"height", L"30"},
        {L"id", L"btnEdit3"},
        {L"value", L"Say \"hi\" & go"},
        {L"name", L"btnEdit3"},
        {L"checked", L""},
        {L"data-x", L"a>b"},
        {L"style", L"float: right"},
    };
    ASSERT_EQ(attributes.size(), expected.size());
    // Pairs are compared by index, so the parser must keep the written order and the written case.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(attributes[i].name, expected[i].first);
        EXPECT_EQ(attributes[i].value, expected[i].second);
    }
    EXPECT_TRUE(ParseRawAttributes(L"<br>").empty());
    // An unterminated quote still yields its one attribute rather than dropping it.
    EXPECT_EQ(ParseRawAttributes(L"<a href=\"unclosed").size(), 1u);
}

}  // namespace
