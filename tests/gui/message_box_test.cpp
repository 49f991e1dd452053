// The message boxes as the user meets them: icon, whole caption, and a size that keeps every
// button on the screen whatever the text.
#include "ui/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>

#include "platform/messages.h"
#include "tests/gui/gui_test_support.h"

namespace {

const wxString kCaption = "Velmora Professional";
const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

// Client area of display 0, the screen less areas such as task bars; every size and position check
// below is made against it.
wxRect Screen() { return wxDisplay(0u).GetClientArea(); }

// Checks, before the box is shown, that it and its buttons fit on the screen, and answers it.
class ExpectOnScreen : public wxExpectModalBase<MessageBoxDialog, ExpectOnScreen> {
public:
    // shown is held by reference so the text the box showed reaches the test after the expectation
    // object is gone; answer is what the box then returns.
    ExpectOnScreen(wxString& shown, int answer) : shown_(shown), answer_(answer) {}

protected:
    // Its return value is what ShowModal hands back in place of a click, so the checks here see
    // the size and layout the box would open with.
    int OnInvoked(MessageBoxDialog* box) const override {
        const wxRect screen = Screen();
        EXPECT_LE(box->GetSize().x, screen.width);
        EXPECT_LE(box->GetSize().y, screen.height);
        // Fitting in size is not enough: the whole window rectangle must lie in the client area,
        // so a box pushed partly off screen still fails; its x is printed to show where it went.
        EXPECT_TRUE(screen.Contains(box->GetScreenRect())) << box->GetScreenRect().x;
        // Child rectangles from GetRect are in client coordinates, so the buttons are tested
        // against a rectangle at the origin with the client size.
        const wxRect client(wxPoint(0, 0), box->GetClientSize());
        // Only Yes and No are looked for, the buttons AskToDelete asks for; a missing button fails
        // as well as one cut off.
        for (const int id : {wxID_YES, wxID_NO}) {
            const wxWindow* button = box->FindWindow(id);
            EXPECT_TRUE(button && client.Contains(button->GetRect())) << id;
        }
        EXPECT_EQ(box->GetTitle(), kCaption);
        EXPECT_NE(box->GetIconWindow(), nullptr);
        // The text as the box lays it out, with the line feeds it added; the tests remove these
        // before checking what is left.
        shown_ = box->GetShownText();
        return answer_;
    }

private:
    wxString& shown_;
    int answer_;
};

platform::MsgAnswer AskToDelete(const std::wstring& name) {
    // The question the configuration page asks before it deletes an application.
    return platform::ShowMessage(L"Do you really want to delete " + name + L" ?",
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation);
}

TEST(MessageBox, TheDeleteQuestionForA300CharacterNameFitsAndShowsTheWholeName) {
    // "C:\Program Files\" is 17 characters, so 283 more make the 300 that the next line asserts.
    const std::wstring name = L"C:\\Program Files\\" + std::wstring(283, L'n');
    ASSERT_EQ(name.size(), 300u);
    wxString shown;
    platform::MsgAnswer answer = platform::MsgAnswer::Cancel;
    // The answer starts at Cancel, so only the mapping of wxID_YES to MsgAnswer::Yes can make the
    // check below pass.
    wxTEST_DIALOG(answer = AskToDelete(name), ExpectOnScreen(shown, wxID_YES));
    EXPECT_EQ(answer, platform::MsgAnswer::Yes);
    // More than two line feeds shows the text was wrapped rather than left as one line wider than
    // the screen.
    EXPECT_GT(shown.Freq('\n'), 2);
    shown.Replace("\n", "");
    EXPECT_NE(shown.Find(wxString(283, 'n')), wxNOT_FOUND);  // nothing of the name left out
    EXPECT_TRUE(shown.EndsWith(" ?"));
}

TEST(MessageBox, AnEnormousNameIsShortenedInTheMiddleAndTheQuestionStaysInReach) {
    wxString shown;
    platform::MsgAnswer answer = platform::MsgAnswer::Yes;
    // A hundred thousand characters cannot fit however they wrap; the answer starts at Yes so the
    // No mapping is tested the same way.
    wxTEST_DIALOG(answer = AskToDelete(std::wstring(100000, L'z')), ExpectOnScreen(shown, wxID_NO));
    EXPECT_EQ(answer, platform::MsgAnswer::No);
    EXPECT_TRUE(shown.StartsWith("Do you really want to delete"));
    // The ellipsis stands for the middle while the opening words and the question mark stay, so
    // the user still sees what is asked.
    EXPECT_NE(shown.Find(kEllipsis), wxNOT_FOUND);
    EXPECT_TRUE(shown.EndsWith("?"));
}

TEST(MessageBox, EachKindShowsTheDesktopThemesIcon) {
    const struct {
        long style;
        wxArtID art;
    } kinds[] = {
        {wxICON_ERROR, wxART_ERROR},
        {wxICON_EXCLAMATION, wxART_WARNING},
        {wxICON_QUESTION, wxART_QUESTION},
        {wxICON_INFORMATION, wxART_INFORMATION},
    };
    // The icon size the theme recommends for message boxes; the theme's bitmap is taken at this
    // size so it can be compared byte for byte with the one shown.
    const wxSize size = wxArtProvider::GetNativeDIPSizeHint(wxART_MESSAGE_BOX);
    for (const auto& kind : kinds) {
        MessageBoxDialog box(nullptr, "Text", kCaption, wxOK | kind.style);
        const auto* icon = dynamic_cast<const wxStaticBitmap*>(box.GetIconWindow());
        ASSERT_NE(icon, nullptr) << kind.art;
        const wxImage shown = icon->GetBitmap().ConvertToImage();
        const wxImage theme = wxArtProvider::GetBitmapBundle(kind.art, wxART_MESSAGE_BOX, size)
                                  .GetBitmap(size)
                                  .ConvertToImage();
        ASSERT_TRUE(shown.IsOk() && theme.IsOk()) << kind.art;
        EXPECT_EQ(shown.GetSize(), theme.GetSize()) << kind.art;
        // wxImage keeps three colour bytes a pixel, alpha apart, so width times height times 3
        // covers them all; the sizes were checked equal first, so theme has as many.
        EXPECT_TRUE(std::equal(shown.GetData(),
                               shown.GetData() + shown.GetWidth() * shown.GetHeight() * 3,
                               theme.GetData()))
            << kind.art;
    }
    MessageBoxDialog plain(nullptr, "Nothing to save.", kCaption, wxOK);
    // Without an icon style the box must have no icon window at all.
    EXPECT_EQ(plain.GetIconWindow(), nullptr);
}

TEST(MessageBox, AShortMessageLeavesRoomForTheWholeCaption) {
    MessageBoxDialog box(nullptr, "Nothing to save.", kCaption, wxOK);
    wxFont bold = box.GetFont();
    bold.MakeBold();
    int captionWidth = 0;
    box.GetTextExtent(kCaption, &captionWidth, nullptr, nullptr, nullptr, &bold);
    // The caption is measured in bold and 60 pixels more are required, so a short text does not
    // shrink the box below the width the title needs.
    EXPECT_GT(box.GetSize().x, captionWidth + 60);
}

TEST(MessageBox, TheButtonsAnswerAndEscapeTakesTheCautiousOne) {
    const struct {
        long buttons;
        std::vector<int> ids;
        int escape;
        int enter;
    } cases[] = {
        {wxOK, {wxID_OK}, wxID_OK, wxID_OK},
        {wxYES_NO, {wxID_YES, wxID_NO}, wxID_NO, wxID_YES},
        {wxYES_NO | wxNO_DEFAULT, {wxID_YES, wxID_NO}, wxID_NO, wxID_NO},
        {wxYES_NO | wxCANCEL, {wxID_YES, wxID_NO, wxID_CANCEL}, wxID_CANCEL, wxID_YES},
    };
    for (const auto& c : cases) {
        // The ampersand must reach the shown text unchanged.
        MessageBoxDialog box(nullptr, "Save changes to a&b.cfg ?", kCaption, c.buttons);
        EXPECT_EQ(box.GetShownText(), "Save changes to a&b.cfg ?");
        // Escape goes to the cautious answer: No beside Yes, Cancel when Cancel is there, OK when
        // it stands alone; Enter goes to Yes unless wxNO_DEFAULT names No.
        EXPECT_EQ(box.GetEscapeId(), c.escape);
        EXPECT_EQ(box.GetDefaultItem(), box.FindWindow(c.enter)) << c.buttons;
        for (const int id : c.ids) {
            wxWindow* button = box.FindWindow(id);
            ASSERT_NE(button, nullptr) << id;
            // Queued with CallAfter, the click runs inside ShowModal's own loop; sending it to the
            // button's handler is what a real click does.
            box.CallAfter([&box, button, id] {
                wxCommandEvent click(wxEVT_BUTTON, id);
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                if (IsOpen(box)) box.EndModal(wxID_ABORT);  // never leave the run waiting
            });
            EXPECT_EQ(box.ShowModal(), id);
        }
    }
}

}  // namespace
