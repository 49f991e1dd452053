// Values put into the page's HTML stay text.
#include "page/html_escape.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(HtmlEscape, WritesMarkupCharactersAsEntities) {
    // Each pair is an input and the exact text appended: an entity already there, as &amp;, is
    // escaped again; single quotes and bytes above ASCII pass through.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"C:\\Program Files\\app.exe -x", "C:\\Program Files\\app.exe -x"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"R&D &amp;", "R&amp;D &amp;amp;"},
        {"caf\xc3\xa9 'single'", "caf\xc3\xa9 'single'"},
    };
    for (const auto& [text, escaped] : cases) {
        // The "<" already in the string stays as it is, because the call only appends.
        std::string page = "<";
        AppendHtmlEscaped(page, text);
        EXPECT_EQ(page, "<" + escaped) << text;
    }
}

}  // namespace
