/*
 * Checks FitMessageText, which wraps a message into an area given in pixels and lines, through a
 * measurer in which every character is ten pixels wide, so widths become character counts and a
 * 100-pixel line holds ten. Fit supplies that area with 24 lines unless a test asks for fewer.
 * Each test compares the returned text, line feeds included, with what the user should see.
 */
#include "ui/message_text.h"

#include <gtest/gtest.h>

namespace {

// Every character ten pixels wide: a line of 100 pixels holds ten.
std::vector<int> TenPixelsEach(const wxString& text) {
    std::vector<int> ends;
    // For "abc" this gives 10, 20, 30, the pixel at which each character ends.
    for (size_t i = 1; i <= text.length(); ++i) ends.push_back(static_cast<int>(i) * 10);
    return ends;
}

wxString Fit(const wxString& text, size_t lines = 24) {
    return FitMessageText(text, MessageArea{100, lines}, TenPixelsEach);
}

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

TEST(MessageText, LinesBreakAtBlanksThenAfterPathSeparatorsThenAnywhere) {
    const struct {
        const char* name;
        wxString text;
        wxString shown;
    } cases[] = {
        {"short", "Nothing to save.", "Nothing to\nsave."},
        {"fits", "Confirm?", "Confirm?"},
        {"at blanks", "aaaa bbbb cccc", "aaaa bbbb\ncccc"},
        {"a word longer than a line", wxString(25, 'x'), "xxxxxxxxxx\nxxxxxxxxxx\nxxxxx"},
        {"after a separator", "C:\\abc\\defghijkl\\m.exe", "C:\\abc\\\ndefghijkl\\\nm.exe"},
        {"line feeds kept, a closing one dropped", "a\n\nb\n", "a\n\nb"},
        {"blanks at a break dropped", "aaaaaaaaa    bbb", "aaaaaaaaa\nbbb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fit(c.text), c.shown) << c.name;
}

TEST(MessageText, ALongNameIsShownWholeOverSeveralLines) {
    const wxString name = wxString(300, 'n');
    const wxString question = "Do you really want to delete C:\\" + name + " ?";
    // At ten characters a line the 334-character question needs about 34 of the 60 lines, so it is
    // wrapped but nothing is cut.
    wxString shown = Fit(question, 60);
    EXPECT_GT(shown.Freq('\n'), 20);
    shown.Replace("\n", "");
    wxString expected = question;
    expected.Replace(" ", "");  // blanks at a line break are dropped
    shown.Replace(" ", "");
    EXPECT_EQ(shown, expected);
}

TEST(MessageText, TooManyLinesGiveWayInTheMiddleToAnEllipsis) {
    wxString text;
    for (int i = 0; i < 30; ++i) text += wxString::Format("line %d\n", i);
    // Five lines keep the first two and last two of the 30 and put the ellipsis on the middle one;
    // the closing line feed adds no empty line.
    EXPECT_EQ(Fit(text, 5), "line 0\nline 1\n" + kEllipsis + "\nline 28\nline 29");

    // An enormous value read from a file costs little and keeps both of its ends.
    const wxString huge = "Do you really want to delete " + wxString(2'000'000, 'x') + " ?";
    const wxString shown = Fit(huge, 6);
    // Six lines mean five line feeds: the two million characters are cut to fit rather than
    // wrapped over hundreds of thousands of lines.
    EXPECT_EQ(shown.Freq('\n'), 5);
    EXPECT_TRUE(shown.StartsWith("Do you"));
    EXPECT_TRUE(shown.EndsWith("?"));
    EXPECT_NE(shown.Find(kEllipsis), wxNOT_FOUND);
}

}  // namespace
