// The HTML engine host: page buttons found by exact name, controls per element type, page
// images served from the resources, hyperlinks reported with the element's name.
#include "ui/engine_host.h"

#include <wx/calctrl.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/mstream.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>

#include "platform/resources.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Each test gets a fresh 640 by 480 frame holding an engine with control id 4711; hyperlink events
// reaching the frame are recorded in links_ and answered with 7, which the link tests read back.
class EngineHostTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "engine", wxPoint(0, 0), wxSize(640, 480));
        engine_ = new CHtmLayoutWindowEx(frame_, 4711);
        // SetInt(7) is the reply the parent gives; HyperlinkResultComesFromTheParent expects
        // OnHyperlink to return this value.
        frame_->Bind(EVT_ENGINE_HYPERLINK, [this](EngineHyperlinkEvent& event) {
            links_.push_back(event.Link());
            event.SetInt(7);
        });
        frame_->Show();
        // Pumping after Show lets the frame be laid out and mapped before tests turn client
        // positions into screen positions.
        PumpEvents();
    }
    void TearDown() override {
        // Destroy only schedules deletion, so events are pumped to finish it before the next test
        // builds its own frame.
        frame_->Destroy();
        PumpEvents();
    }

    wxFrame* frame_ = nullptr;
    CHtmLayoutWindowEx* engine_ = nullptr;
    // Filled only by the frame's handler bound in SetUp, one entry per hyperlink event.
    std::vector<HyperlinkNotification> links_;

    // A page with an enabled button "go" and a disabled one "off"; the names of the buttons
    // whose release the engine reports, in order.
    const std::vector<wxString>& ShowGoAndOffButtons() {
        engine_->LoadHtml(
            "<html><body><p><input type=button value=Go name=go> <input type=button value=Off "
            "name=off disabled></p></body></html>");
        engine_->Update();
        // The returned reference stays live, so callers see names appended by later releases;
        // tests clear released_ themselves between cases.
        engine_->Bind(EVT_PAGE_BUTTON_RELEASED,
                      [this](wxCommandEvent& event) { released_.push_back(event.GetString()); });
        return released_;
    }
    std::vector<wxString> released_;
};

TEST_F(EngineHostTest, PageButtonsAreDrawnAndFoundByTheirExactNames) {
    engine_->LoadHtml(
        "<HTML><BODY><input type=\"button\" height= 30 id=btnAdd value=\"Add Privileged "
        "Application\" name=btnAdd><p><input type=\"button\" width= 80 height= 30 id=btnEdit1 "
        "value=\"Edit\" name=btnEdit1 style=\"float: right\"><input type=\"button\" width= 80 "
        "height= 30 id=btnDelete1 value=\"Delete\" name=btnDelete1 style=\"float: right\">"
        "</BODY></HTML>");
    engine_->Update();
    // Page buttons are drawn by the engine, so finding them relies on GetDlgItemByName rather than
    // child windows.
    EXPECT_TRUE(engine_->GetChildren().empty()) << "no window of their own";
    const auto edit = engine_->GetDlgItemByName("btnEdit1");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->label, "Edit");
    // Explicit width 80 and height 30 attributes fix the rect exactly.
    EXPECT_EQ(edit->rect.GetSize(), wxSize(80, 30));
    EXPECT_TRUE(edit->enabled);
    const auto add = engine_->GetDlgItemByName("btnAdd");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->rect.height, 30);
    // btnAdd gives only a height, so its width falls back to one sized for its label.
    EXPECT_GT(add->rect.width, 80) << "as wide as a native button of its label";
    EXPECT_FALSE(engine_->GetDlgItemByName("BTNEDIT1")) << "names are compared exactly";
    // A point 3 pixels inside the button's top-left corner must hit-test to that button.
    EXPECT_EQ(engine_->PageButtonAt(edit->rect.GetPosition() + wxPoint(3, 3))->name, "btnEdit1");

    // Reloading replaces the whole set of page buttons, and the single-quoted name is matched
    // without its quotes.
    engine_->LoadHtml(
        "<HTML><BODY><input type=button value=Edit name=btnEdit2><input type=button "
        "value=Delete name='btnDelete2'></BODY></HTML>");
    EXPECT_FALSE(engine_->GetDlgItemByName("btnEdit1"));
    EXPECT_FALSE(engine_->GetDlgItemByName("btnAdd"));
    ASSERT_TRUE(engine_->GetDlgItemByName("btnEdit2"));
    EXPECT_EQ(engine_->GetDlgItemByName("btnDelete2")->label, "Delete");
}

TEST_F(EngineHostTest, AButtonWithoutANameIsNotFoundByAnyName) {
    engine_->LoadHtml("<input type=\"button\" value=\"Anonymous\">");
    // Neither the element type nor an empty name matches a button that has no name.
    EXPECT_FALSE(engine_->GetDlgItemByName("button"));
    EXPECT_FALSE(engine_->GetDlgItemByName(""));
}

// The same, from the mouse events the window receives: what decides, on any desktop, is where the
// press and the release fall, not how the pointer got there.
TEST_F(EngineHostTest, APressAndAReleaseOnTheSameButtonTellItsName) {
    const std::vector<wxString>& released = ShowGoAndOffButtons();
    // Events are built and processed directly on the engine, 5 pixels inside the named button, so
    // no real pointer or window manager is involved.
    auto send = [&](wxEventType type, const char* over) {
        wxMouseEvent event(type);
        event.SetPosition(engine_->GetDlgItemByName(over)->rect.GetPosition() + wxPoint(5, 5));
        event.SetEventObject(engine_);
        engine_->ProcessWindowEvent(event);
    };
    const struct {
        const char* press;
        const char* release;
        std::vector<wxString> told;
    } cases[] = {
        {"go", "go", {"go"}},
        {"off", "off", {}},     // disabled
        {"go", "off", {"go"}},  // the page decides what a release away from it means
    };
    for (const auto& c : cases) {
        released_.clear();
        send(wxEVT_LEFT_DOWN, c.press);
        if (!c.told.empty()) {
            // Only a press on an enabled button takes the mouse capture, so a release elsewhere
            // still reaches the engine.
            EXPECT_TRUE(engine_->HasCapture()) << "a drag off the page still ends";
        }
        send(wxEVT_LEFT_UP, c.release);
        // Every release, on the same button or another, ends the capture.
        EXPECT_FALSE(engine_->HasCapture());
        // The third case shows that the press, not the release position, names the button
        // reported.
        EXPECT_EQ(released, c.told) << c.press << " then " << c.release;
    }
}

// A click is the release of the left button pressed on the button; a disabled one takes none.
TEST_F(EngineHostTest, ReleasingAPressedButtonTellsItsName) {
    const std::vector<wxString>& released = ShowGoAndOffButtons();
    const auto off = engine_->GetDlgItemByName("off");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->enabled);
    // PageButtonFlags works in page coordinates, so the scrolled client rect is converted to
    // unscrolled first.
    const wxRect offOnPage(engine_->CalcUnscrolledPosition(off->rect.GetPosition()),
                           off->rect.GetSize());
    // A disabled button gets only the disabled flag, with no hover or pressed state even if the
    // pointer is over it.
    EXPECT_EQ(engine_->PageButtonFlags(offOnPage, off->enabled), wxCONTROL_DISABLED);

    wxUIActionSimulator mouse;
    // The disabled button is clicked first, so a single "go" in the result shows the click on
    // "off" was ignored and not merely ordered after it.
    for (const char* name : {"off", "go"}) {
        const auto button = engine_->GetDlgItemByName(name);
        mouse.MouseMove(engine_->ClientToScreen(button->rect.GetPosition() + wxPoint(5, 5)));
        PumpEvents();
        mouse.MouseClick();
        PumpEvents();
    }
    // Simulated input is delivered asynchronously, so the test waits for the first report instead
    // of assuming it after one pump.
    ASSERT_TRUE(PumpUntil([&] { return !released.empty(); }));
    EXPECT_EQ(released, std::vector<wxString>{"go"});
}

// One embedded element and the check run on the single native control it must produce.
struct ControlCase {
    const char* element;
    std::function<void(wxWindow*)> check;
};

TEST_F(EngineHostTest, ElementTypesGetTheirNativeControls) {
    const ControlCase cases[] = {
        {"<input type=\"datetime\" name=ctl>",
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<wxDatePickerCtrl*>(w), nullptr); }},
        {"<object type=\"Calendar\" name=ctl></object>",
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<wxCalendarCtrl*>(w), nullptr); }},
        {"<input type=ipaddress name=ctl>",
         [](wxWindow* w) {
             auto* text = dynamic_cast<wxTextCtrl*>(w);
             ASSERT_NE(text, nullptr);
             // An ipaddress control starts with this preset text.
             EXPECT_EQ(text->GetValue(), "192.168.0.1");
         }},
        {"<input type=\"treeview\" name=\"ctl\" haslines hasbuttons>",
         [](wxWindow* w) {
             auto* tree = dynamic_cast<wxTreeCtrl*>(w);
             ASSERT_NE(tree, nullptr);
             const wxTreeItemId root = tree->GetRootItem();
             EXPECT_EQ(tree->GetItemText(root), "root item");
             wxTreeItemIdValue cookie;
             const wxTreeItemId first = tree->GetFirstChild(root, cookie);
             EXPECT_EQ(tree->GetItemText(first), "sub item 0");
             EXPECT_EQ(tree->GetItemText(tree->GetNextChild(root, cookie)), "sub item 1");
             EXPECT_EQ(tree->GetChildrenCount(root), 2u);
             EXPECT_TRUE(tree->HasFlag(wxTR_HAS_BUTTONS));
             // The haslines attribute means lines stay drawn, so wxTR_NO_LINES must be absent;
             // editing labels is not turned on.
             EXPECT_FALSE(tree->HasFlag(wxTR_NO_LINES));
             EXPECT_FALSE(tree->HasFlag(wxTR_EDIT_LABELS));
         }},
        {"<input type=\"listview\" name=ctl>",
         [](wxWindow* w) {
             auto* list = dynamic_cast<wxListCtrl*>(w);
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(list->GetItemCount(), 3);
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(list->GetItemText(i), wxString::Format("item %d", i));
         }},
        {"<object type=richedit name=ctl autoheight></object>",
         [](wxWindow* w) {
             auto* text = dynamic_cast<wxTextCtrl*>(w);
             ASSERT_NE(text, nullptr);
             EXPECT_TRUE(text->IsMultiLine());
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.element);
        engine_->LoadHtml(std::string("<html><body><p>Before ") + c.element +
                          " after</p></body></html>");
        // Exactly one child per case shows each reload removes the previous case's control.
        ASSERT_EQ(engine_->GetChildren().size(), 1u);
        wxWindow* control = engine_->GetControlByName("ctl");
        ASSERT_NE(control, nullptr);
        c.check(control);
    }
}

TEST_F(EngineHostTest, EmptyOrUnknownTypesCreateNothing) {
    engine_->LoadHtml(
        "<html><body><input type=\"\" name=a><input type=bogus name=b>"
        "<object name=c>fallback text</object></body></html>");
    EXPECT_TRUE(engine_->GetChildren().empty());
    // An object with no known type creates no control and its inner text stays on the page.
    EXPECT_TRUE(engine_->ToText().Contains("fallback text"));

    // Types fold only A to Z: the locale's folding of the capital I with a dot to i matches none.
    for (const wchar_t* type : {L"", L"bogus", L"button", L"tree", L"L\u0130STVIEW",
                                L"\u0130PADDRESS", L"R\u0130CHEDIT"}) {
        CreateControlRequest request;
        request.type = type;
        request.attributeNames = {"haslines"};
        // Rejected types return 0 and leave request.control null without adding a child window.
        EXPECT_EQ(engine_->OnCreateControl(request), 0);
        EXPECT_EQ(request.control, nullptr) << wxString(type);
    }
    EXPECT_TRUE(engine_->GetChildren().empty());
}

TEST_F(EngineHostTest, LoadDataServesNameDotTypeFromTheResources) {
    const auto png = platform::FindResource("VELMORA", "PNG");
    ASSERT_TRUE(png);
    struct Case {
        std::wstring url;
        int code;
    };
    // Name and extension match case-insensitively; a missing extension fails differently from an
    // unknown name, a wrong extension, a path or a 300-character name.
    const Case cases[] = {
        {L"VELMORA.png", LOAD_DATA_SERVED},
        {L"velmora.PNG", LOAD_DATA_SERVED},
        {L"VELMORA", LOAD_DATA_FAILED},
        {L"NOSUCHIMAGE.png", LOAD_DATA_NOT_FOUND},
        {L"VELMORA.gif", LOAD_DATA_NOT_FOUND},
        {L"images/VELMORA.png", LOAD_DATA_NOT_FOUND},
        {std::wstring(300, L'A') + L".png", LOAD_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        LoadDataRequest request;
        request.url = c.url;
        EXPECT_EQ(engine_->OnLoadData(request), c.code) << wxString(c.url);
        if (c.code == LOAD_DATA_SERVED) {
            // Served data points straight at the resource bytes, so pointer and size equal the
            // resource's own.
            EXPECT_EQ(request.data, png->data());
            EXPECT_EQ(request.size, png->size());
        } else {
            EXPECT_EQ(request.data, nullptr);
            EXPECT_EQ(request.size, 0u);
        }
    }
}

TEST_F(EngineHostTest, TheLogoIsA186By56Png) {
    const auto png = platform::FindResource("VELMORA", "PNG");
    ASSERT_TRUE(png);
    wxMemoryInputStream stream(png->data(), png->size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    // These dimensions let the page tests find the drawn image cell by size alone.
    EXPECT_EQ(image.GetSize(), wxSize(186, 56));
}

TEST_F(EngineHostTest, PageImagesAreDrawnFromTheResourcesEveryTime) {
    for (int load = 0; load < 2; ++load) {  // the second load reuses the memory file
        engine_->LoadHtml("<html><body><p><img src=\"VELMORA.png\"></p></body></html>");
        // The image cell is found by its 186 by 56 size, proving the resource was decoded rather
        // than a placeholder drawn.
        const wxHtmlCell* image = FindCell(
            engine_->GetInternalRepresentation(),
            [](const wxHtmlCell& c) { return c.GetWidth() == 186 && c.GetHeight() == 56; });
        EXPECT_NE(image, nullptr) << "load " << load;
    }
}

TEST_F(EngineHostTest, TheHeadIsNotDrawnButItsTitleIsKept) {
    // The head holds stray style text, a BASEFONT and a TITLE; none may appear in the body text,
    // and the title is kept with its entity decoded.
    engine_->LoadHtml(
        "<HTML><HEAD>TABLE, TR, TD { font-family: Verdana; }\r\n    <BASEFONT size=4>\r\n"
        "    <TITLE>Page &amp; title</TITLE><STYLE>BODY { }</STYLE>.tablepad { padding:6px }"
        "</HEAD><BODY><p>Body text</p></BODY></HTML>");
    const wxString text = engine_->ToText();
    EXPECT_TRUE(text.Contains("Body text"));
    EXPECT_FALSE(text.Contains("font-family")) << text;
    EXPECT_FALSE(text.Contains("tablepad")) << text;
    EXPECT_EQ(engine_->GetOpenedPageTitle(), "Page & title");
}

TEST_F(EngineHostTest, AFollowedLinkReachesTheParentWithItsNameAndAddress) {
    engine_->LoadHtml(
        "<html><body><p>Start <a name=\"hlVel\" href=\"file:///usr/share/velmora/index.htm\">the "
        "guide</a> end</p></body></html>");
    engine_->Update();
    const wxHtmlCell* link = FindCell(engine_->GetInternalRepresentation(),
                                      [](const wxHtmlCell& c) { return c.GetLink() != nullptr; });
    ASSERT_NE(link, nullptr);
    // GetAbsPos is in page coordinates, so it is scrolled into client coordinates before being
    // turned into a screen point 3 pixels in, at half the cell's height.
    const wxPoint cell = engine_->CalcScrolledPosition(link->GetAbsPos());
    wxUIActionSimulator mouse;
    mouse.MouseMove(engine_->ClientToScreen(cell + wxPoint(3, link->GetHeight() / 2)));
    PumpEvents();
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !links_.empty(); }));

    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0].name, L"hlVel");
    EXPECT_EQ(links_[0].target, L"file:///usr/share/velmora/index.htm");
    EXPECT_EQ(links_[0].action, HYPERLINK_ACTIVATED);
    // The control id is the one given when the engine was constructed in SetUp.
    EXPECT_EQ(links_[0].controlId, 4711);
    // The parent only hears of the link; the engine does not navigate, so no page is opened and
    // the old text remains.
    EXPECT_TRUE(engine_->GetOpenedPage().empty()) << "the link is not loaded into the window";
    EXPECT_TRUE(engine_->ToText().Contains("the guide"));
}

TEST_F(EngineHostTest, HyperlinkResultComesFromTheParent) {
    HyperlinkNotification link;
    link.name = L"x";
    link.action = HYPERLINK_ACTIVATED;
    // The 7 here is the value the frame's handler from SetUp puts into the event.
    EXPECT_EQ(engine_->OnHyperlink(link), 7);
}

}  // namespace
