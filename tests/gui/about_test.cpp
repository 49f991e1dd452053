// The about box.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

#include "dialogs/about_dlg.h"
#include "tests/gui/gui_test_support.h"
#include "ui/engine_host.h"
#include "ui/help.h"

namespace {

// Gives back the first cell in the page's laid-out tree that carries a link; the tests treat a
// null answer as no link found.
const wxHtmlCell* FindLink(const CHtmLayoutWindowEx& page) {
    return FindCell(page.GetInternalRepresentation(),
                    [](const wxHtmlCell& c) { return c.GetLink() != nullptr; });
}

void ClickCell(CHtmLayoutWindowEx& page, const wxHtmlCell& cell) {
    // The page is refreshed first so the cell positions read below match what is on screen.
    page.Update();
    // The cell's position in the page is turned into a scrolled client position, then moved 3 px
    // right and half the cell's height down, so the pointer lands inside the cell rather than on
    // its edge. For example, a cell at (10, 100) that is 20 high in an unscrolled page is hit at
    // (13, 110).
    const wxPoint at =
        page.CalcScrolledPosition(cell.GetAbsPos()) + wxPoint(3, cell.GetHeight() / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(page.ClientToScreen(at));
    // The move is processed before the click so that the click lands where the pointer now is.
    PumpEvents();
    mouse.MouseClick();
}

class AboutBoxTest : public testing::Test {
protected:
    void SetUp() override {
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(800, 600));
        // The owner is shown and events are pumped so that each dialog has a parent that is really
        // on screen.
        owner_->Show();
        PumpEvents();
    }
    void TearDown() override {
        // wxWidgets destroys top-level windows later, so the events are pumped to let the deletion
        // finish before the next test starts.
        owner_->Destroy();
        PumpEvents();
    }
    wxFrame* owner_ = nullptr;
};

TEST_F(AboutBoxTest, IsLaidOutInDialogUnitsWithThePageAboveTheButtonStrip) {
    CAboutDlg about(owner_);
    EXPECT_EQ(about.GetTitle(), "About Velmora Professional");
    EXPECT_TRUE(about.HasFlag(wxCAPTION));
    EXPECT_FALSE(about.HasFlag(wxSYSTEM_MENU));
    // The size is given in dialog units and converted with the dialog's own font, so the check
    // holds at any font size or DPI.
    EXPECT_EQ(about.GetClientSize(), about.ConvertDialogToPixels(wxSize(274, 147)));

    wxRect page = about.GetClientRect();
    // The page fills the client area except for a strip 36 px high at the bottom, which holds the
    // button.
    page.height -= 36;
    EXPECT_EQ(about.Page().GetRect(), page);

    auto* ok = dynamic_cast<wxButton*>(about.FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetLabel(), "OK");
    // Only x is compared here; the button's height in the strip is checked against the page's
    // bottom below.
    EXPECT_EQ(ok->GetPosition().x, about.ConvertDialogToPixels(wxPoint(217, 126)).x);
    EXPECT_EQ(ok->GetSize(), about.ConvertDialogToPixels(wxSize(50, 14)));
    EXPECT_GT(ok->GetPosition().y, page.GetBottom()) << "the button sits in the strip";
    EXPECT_LE(ok->GetRect().GetBottom(), about.GetClientRect().GetBottom());
    EXPECT_EQ(about.GetDefaultItem(), ok);
}

TEST_F(AboutBoxTest, ShowsTheLogoAboveALinkToTheHelpHomePage) {
    CAboutDlg about(owner_);
    const wxHtmlCell* logo =
        FindCell(about.Page().GetInternalRepresentation(),
                 [](const wxHtmlCell& c) { return c.GetWidth() == 186 && c.GetHeight() == 56; });
    const wxHtmlCell* link = FindLink(about.Page());
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_LT(logo->GetAbsPos().y + logo->GetHeight(), link->GetAbsPos().y);
    EXPECT_EQ(link->GetLink()->GetHref(), HelpHomeAddress());
}

// The menu's prompt promises the version number and the copyright.
TEST_F(AboutBoxTest, ShowsTheVersionAndTheCopyright) {
    CAboutDlg about(owner_);
    wxString text = about.Page().ToText();
    // ToText breaks lines, so the newlines become spaces and a phrase split across lines can still
    // match.
    text.Replace("\n", " ");
    EXPECT_TRUE(text.Contains(wxString("Velmora Professional version ") + VELMORA_VERSION)) << text;
    EXPECT_TRUE(
        text.Contains(wxString::FromUTF8("Copyright \u00a9 2026 Velmora. All rights reserved.")))
        << text;
    const wxHtmlCell* link = FindLink(about.Page());
    ASSERT_NE(link, nullptr);
    // The link's bottom edge lying within the page's client height means the content fits without
    // scrolling.
    EXPECT_LT(link->GetAbsPos().y + link->GetHeight(), about.Page().GetClientSize().y)
        << "the page still fits the box";
}

TEST_F(AboutBoxTest, ItsLinkOpensTheHelpHomePage) {
    CapturedUrls urls;
    CAboutDlg about(owner_);
    // The box is shown modelessly so the click can be simulated and the box seen to stay open
    // afterwards.
    about.Show();
    PumpEvents();
    const wxHtmlCell* link = FindLink(about.Page());
    ASSERT_NE(link, nullptr);
    ClickCell(about.Page(), *link);
    // The addresses are polled until the click has produced one, so the test does not race the
    // event queue.
    ASSERT_TRUE(PumpUntil([&] { return !urls.Urls().empty(); }));
    EXPECT_EQ(urls.Urls(), std::vector<std::string>{HelpHomeAddress()});
    EXPECT_TRUE(about.IsShown()) << "the box stays open";
}

// Runs the box modally and presses key (or clicks OK) once it is up; returns ShowModal's answer.
int RunAndPress(wxWindow* owner, const std::function<void(CAboutDlg&)>& press) {
    CAboutDlg about(owner);
    // CallAfter runs the press only once ShowModal's loop is handling events; the pump beforehand
    // lets the box finish appearing.
    about.CallAfter([&] {
        PumpEvents();
        press(about);
    });
    // A box that does not close would hang the run: end it after a while and fail.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Ending with -1 matches neither wxID_OK nor wxID_CANCEL, so a box that never closes fails
        // its test instead of hanging the run.
        if (IsOpen(about)) about.EndModal(-1);
    });
    guard.StartOnce(10000);
    return about.ShowModal();
}

TEST_F(AboutBoxTest, EscClosesTheBoxLikeOk) {
    const int escape = RunAndPress(owner_, [](CAboutDlg& about) {
        wxUIActionSimulator keys;
        keys.MouseMove(about.GetScreenRect().GetPosition() + wxPoint(20, 20));
        PumpEvents();
        keys.Char(WXK_ESCAPE);
    });
    // Esc closes the box but reports wxID_CANCEL, which sets it apart from the OK click below.
    EXPECT_EQ(escape, wxID_CANCEL);

    const int ok = RunAndPress(owner_, [](CAboutDlg& about) {
        wxWindow* button = about.FindWindow(wxID_OK);
        wxUIActionSimulator mouse;
        mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(5, 5));
        PumpEvents();
        mouse.MouseClick();
    });
    EXPECT_EQ(ok, wxID_OK);
}

}  // namespace
