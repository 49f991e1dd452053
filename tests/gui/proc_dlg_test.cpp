// The command-line picker: its list of running processes, the field's 512-character limit,
// Copy, Cancel, help and the resize map.
#include "tests/gui/gui_test_support.h"
// The harness first: it chooses the hook that the dialog expectations run under.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include <optional>
#include <utility>

#include "platform/process_list.h"
#include "platform/resources.h"
#include "tests/gui/dlg_testing.h"
#include "tests/support/test_support.h"
#include "ui/button_order.h"
#include "ui/help.h"

using dlg_testing::Click;
using dlg_testing::Entries;
using dlg_testing::Find;
using dlg_testing::IsEnabled;
using dlg_testing::Text;
using dlg_testing::TypeText;
using platform::MsgIcon;
using testing_support::ScriptedMessages;

namespace {

using ProcessTable = std::vector<std::pair<uint32_t, std::wstring>>;

// A CProc that answers from a fixed table of process ids and command lines; CProcDlg reaches it
// through the factory the Picker fixture installs.
class FakeProc final : public CProc {
public:
    FakeProc(ProcessTable table, bool privileged)
        : table_(std::move(table)), privileged_(privileged) {}
    // Only the debug privilege, and only when privileged is set, can be enabled, so a test can
    // make the picker meet a refusal.
    bool EnablePrivilege(const std::wstring& name) override {
        return privileged_ && name == L"SeDebugPrivilege";
    }
    // Offers the ids in table order and stops when the callback returns false; each is offered
    // under the same name, so what the list shows comes from GetProcessCommandLine.
    bool EnumerateProcesses(const ProcessCallback& callback) override {
        for (const auto& [id, commandLine] : table_) {
            if (!callback(id, L"app")) break;
        }
        return true;
    }
    // Looks the id up in the table; the size argument is ignored, and an unknown id returns false
    // with commandLine left as it was.
    bool GetProcessCommandLine(uint32_t processId, std::wstring& commandLine, size_t) override {
        for (const auto& [id, text] : table_) {
            if (id == processId) {
                commandLine = text;
                return true;
            }
        }
        return false;
    }

private:
    ProcessTable table_;
    bool privileged_;
};

class Picker : public testing::Test {
protected:
    // The factory copies the table and builds a fresh FakeProc each time it is called, so a test
    // may change the table in its body before Run opens a picker.
    void UseProcesses(ProcessTable table, bool privileged = true) {
        CProcDlg::SetProcFactory(
            [table, privileged] { return std::make_unique<FakeProc>(table, privileged); });
    }
    // Tests that do not call UseProcesses list these two.
    void SetUp() override { UseProcesses({{10, L"notepad.exe"}, {11, L"Calc.exe"}}); }
    // Clearing the factory keeps later tests from finding this fixture's table.
    void TearDown() override { CProcDlg::SetProcFactory(nullptr); }

    // Opens a picker on commandLine and runs script in it; returns what ShowModal returned.
    int Run(const std::wstring& commandLine, dlg_testing::ProcScript script) {
        // A new picker for each call, so nothing from an earlier run is carried over.
        CProcDlg picker;
        // Set before ShowModal: the picker opens on this text.
        picker.m_strCommandLine = commandLine;
        int result = 0;
        // The script runs in place of the modal loop, and its return value becomes ShowModal's
        // result.
        wxTEST_DIALOG(result = picker.ShowModal(), wxExpectModal<CProcDlg>(std::move(script)));
        // Read after the dialog has ended: the field's text after OK, the caller's text otherwise,
        // as the Cancel test shows.
        accepted_ = picker.m_strCommandLine;
        return result;
    }

    // What m_strCommandLine held when the last Run ended.
    std::wstring accepted_;
};

}  // namespace

TEST_F(Picker, OkIsEnabledOnlyWhileTheFieldHoldsText) {
    const int result = Run(L"", [](CProcDlg& picker) {
        EXPECT_FALSE(IsEnabled(picker, CProcDlg::IDC_OK));
        TypeText(picker, CProcDlg::IDC_COMMAND_LINE, "x");
        EXPECT_TRUE(IsEnabled(picker, CProcDlg::IDC_OK));
        // Emptying the field by one key disables OK again, so the state follows every edit, not
        // only the first.
        dlg_testing::Backspace(picker, CProcDlg::IDC_COMMAND_LINE);
        EXPECT_FALSE(IsEnabled(picker, CProcDlg::IDC_OK));
        TypeText(picker, CProcDlg::IDC_COMMAND_LINE, "notepad.exe /p");
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
        // The code the dialog ended with after OK, handed back as ShowModal's result.
        return dlg_testing::Result(picker);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(accepted_, L"notepad.exe /p");
}

TEST_F(Picker, OpensWithTheCallersCommandLineAndOkEnabled) {
    Run(L"edit me", [](CProcDlg& picker) {
        EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE), L"edit me");
        EXPECT_TRUE(IsEnabled(picker, CProcDlg::IDC_OK));
        return wxID_CANCEL;
    });
}

TEST_F(Picker, AcceptsAtMost512Characters) {
    {
        ScriptedMessages messages;
        const std::wstring longest(512, L'a');
        // Exactly 512 characters pass with no message at all.
        EXPECT_EQ(Run(L"", dlg_testing::EnterCommandLine(longest)), wxID_OK);
        EXPECT_EQ(accepted_, longest);
        EXPECT_TRUE(messages.Shown().empty());
    }
    {
        ScriptedMessages messages;
        const int result = Run(L"", [](CProcDlg& picker) {
            // One over the limit: the field takes all 513, so the limit is applied at OK, not by
            // the field.
            TypeText(picker, CProcDlg::IDC_COMMAND_LINE, std::wstring(513, L'a'));
            EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
            EXPECT_TRUE(IsOpen(picker)) << "the picker closed";
            EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE).size(), 513u);
            EXPECT_TRUE(Click(picker, CProcDlg::IDC_CANCEL));
            return dlg_testing::Result(picker);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].text, L"The command line cannot exceed 512 characters.");
        // The text must also be string resource 62409, so the literal and the resource cannot
        // drift apart.
        EXPECT_EQ(messages.Shown()[0].text, platform::LoadStringRes(62409));
        EXPECT_EQ(messages.Shown()[0].icon, MsgIcon::Stop);
    }
}

TEST_F(Picker, ListsProcessesSortedIgnoringCaseWithoutProcessZero) {
    // Id 0 is left out and both b.exe entries stay; A, b, b, C is the order only if case is
    // ignored, since by code C comes before b.
    UseProcesses({{0, L"System Idle"}, {4, L"b.exe"}, {5, L"C.exe"}, {6, L"A.exe"}, {7, L"b.exe"}});
    Run(L"", [](CProcDlg& picker) {
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST),
                  (std::vector<std::wstring>{L"A.exe", L"b.exe", L"b.exe", L"C.exe"}));
        return wxID_CANCEL;
    });
}

TEST_F(Picker, WithoutTheDebugPrivilegeSaysSoAndListsWhatItCan) {
    // With the privilege refused the picker still lists what it can and shows a single Stop
    // message.
    UseProcesses({{4, L"mine.exe"}}, /*privileged=*/false);
    ScriptedMessages messages;
    Run(L"", [](CProcDlg& picker) {
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST),
                  std::vector<std::wstring>{L"mine.exe"});
        return wxID_CANCEL;
    });
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              L"Could not enable Debug Privileges (privilege can only be enabled if held): some "
              L"applications may not be shown.\n\nYou need to either grant the privilege to the "
              L"current user account or make the user account member of a local group that has "
              L"the  Debug privilege.");
    EXPECT_EQ(messages.Shown()[0].icon, MsgIcon::Stop);
}

TEST_F(Picker, CopyTakesTheSelectedEntryIntoTheField) {
    const int result = Run(L"typed", [](CProcDlg& picker) {
        // Nothing is selected yet.
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_COPY));
        EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE), L"typed") << "nothing was selected";

        dlg_testing::SelectEntry(picker, CProcDlg::IDC_PROCESS_LIST, "notepad.exe");
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_COPY));
        EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE), L"notepad.exe");

        // A double click copies the entry without Copy being pressed.
        dlg_testing::SelectEntry(picker, CProcDlg::IDC_PROCESS_LIST, "Calc.exe",
                                 /*doubleClick=*/true);
        EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE), L"Calc.exe");
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
        return dlg_testing::Result(picker);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(accepted_, L"Calc.exe");
}

TEST_F(Picker, CopyIntoAnEmptyFieldEnablesOk) {
    Run(L"", [](CProcDlg& picker) {
        dlg_testing::SelectEntry(picker, CProcDlg::IDC_PROCESS_LIST, "Calc.exe");
        Click(picker, CProcDlg::IDC_COPY);
        // OK follows the field even when Copy, not typing, filled it.
        EXPECT_TRUE(IsEnabled(picker, CProcDlg::IDC_OK));
        return wxID_CANCEL;
    });
}

TEST_F(Picker, CancelLeavesTheCallersCommandLine) {
    const int result = Run(L"original", [](CProcDlg& picker) {
        // TypeText adds to the end, so the field is cleared first.
        dlg_testing::ClearText(picker, CProcDlg::IDC_COMMAND_LINE);
        TypeText(picker, CProcDlg::IDC_COMMAND_LINE, "changed");
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_CANCEL));
        return dlg_testing::Result(picker);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // The edits never reached m_strCommandLine: the field is written back only on OK.
    EXPECT_EQ(accepted_, L"original");
}

TEST_F(Picker, HelpButtonAndF1OpenTheCommandLinesPage) {
    // Three addresses, all for the same page, are expected: from the Help button, from the help
    // event and from the F1 key.
    CapturedUrls urls;
    const std::string page = HelpAddress("#Command_Lines");
    Run(L"", [&](CProcDlg& picker) {
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_HELP));
        wxHelpEvent help(wxEVT_HELP, picker.GetId());
        help.SetEventObject(&picker);
        picker.ProcessWindowEvent(help);

        // The F1 key itself, once the picker is on screen.
        wxUIActionSimulator keyboard;
        // A simulated key goes to the focused window, so the test waits for the picker, raises and
        // focuses it, and puts the pointer over it.
        PumpUntil([&] { return picker.IsShownOnScreen(); });
        picker.Raise();
        picker.SetFocus();
        keyboard.MouseMove(picker.GetScreenPosition() + wxPoint(20, 20));
        PumpEvents();
        keyboard.Char(WXK_F1);
        // Waits for the third address, since the key reaches the picker through the event queue.
        EXPECT_TRUE(PumpUntil([&] { return urls.Urls().size() == 3; }));
        return wxID_CANCEL;
    });
    EXPECT_EQ(urls.Urls(), std::vector<std::string>(3, page));
}

TEST_F(Picker, ResizingStretchesTheListAndKeepsTheButtonsInTheCorner) {
    Run(L"", [](CProcDlg& picker) {
        const wxSize opening = picker.GetClientSize();
        // 371 by 233 dialog units is the opening client size and also the minimum, so the picker
        // cannot be made smaller than its layout.
        EXPECT_EQ(opening, picker.ConvertDialogToPixels(wxSize(371, 233)));
        EXPECT_EQ(picker.GetMinClientSize(), opening);

        const auto rectOf = [&](int id) { return picker.FindWindow(id)->GetRect(); };
        const int ids[] = {CProcDlg::IDC_COMMAND_LINE, CProcDlg::IDC_PROCESS_LIST,
                           CProcDlg::IDC_COPY,         CProcDlg::IDC_OK,
                           CProcDlg::IDC_CANCEL,       CProcDlg::IDC_HELP};
        std::vector<wxRect> before;
        for (const int id : ids) before.push_back(rectOf(id));
        // The corner holds the button the platform puts last: OK on GTK, Cancel on Windows.
        const wxButton* last = InPlatformOrder(Find<wxButton>(picker, CProcDlg::IDC_OK),
                                               Find<wxButton>(picker, CProcDlg::IDC_CANCEL))[1];
        // The last button sits at 314, 212 dialog units and measures 50 by 14: the corner it must
        // keep.
        EXPECT_EQ(last ? last->GetRect() : wxRect(),
                  wxRect(picker.ConvertDialogToPixels(wxPoint(314, 212)),
                         picker.ConvertDialogToPixels(wxSize(50, 14))));

        const int dx = 120, dy = 80;
        picker.SetClientSize(opening + wxSize(dx, dy));
        // The size event makes the layout run now, before the rectangles are read.
        picker.SendSizeEvent();
        // The field widens; the list widens and grows; Copy and Help go down only; OK and Cancel
        // go down and right, keeping to the corner.
        const wxRect expected[] = {
            {before[0].x, before[0].y, before[0].width + dx, before[0].height},
            {before[1].x, before[1].y, before[1].width + dx, before[1].height + dy},
            {before[2].x, before[2].y + dy, before[2].width, before[2].height},
            {before[3].x + dx, before[3].y + dy, before[3].width, before[3].height},
            {before[4].x + dx, before[4].y + dy, before[4].width, before[4].height},
            {before[5].x, before[5].y + dy, before[5].width, before[5].height},
        };
        for (size_t i = 0; i < std::size(ids); ++i) {
            EXPECT_EQ(rectOf(ids[i]), expected[i]) << "control " << ids[i];
        }
        return wxID_CANCEL;
    });
}

TEST_F(Picker, ShownModallyItEndsWithOk) {
    // Here the real modal loop runs: the call queued with CallAfter clicks OK from inside it.
    CProcDlg picker;
    picker.m_strCommandLine = L"notepad.exe";
    wxTheApp->CallAfter([&] {
        EXPECT_TRUE(IsOpen(picker));
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
        if (IsOpen(picker)) picker.EndModal(wxID_ABORT);  // never leave the run waiting
    });
    EXPECT_EQ(picker.ShowModal(), wxID_OK);
    // OK with the text unchanged keeps it.
    EXPECT_EQ(picker.m_strCommandLine, L"notepad.exe");
}

// Typing in the filter narrows the list to the command lines that hold the text, whatever its
// case; emptying it shows them all again. Copy still takes the chosen one whole.
TEST_F(Picker, TheFilterNarrowsTheProcesses) {
    // Three command lines: "NOTE" in capitals matches only the first, so case is ignored, and
    // "exe" is in all three.
    UseProcesses({{10, L"notepad.exe C:\\notes.txt"},
                  {11, L"Calc.exe"},
                  {12, L"C:\\Program Files\\Tool\\tool.exe --service"}});
    const int result = Run(L"", [](CProcDlg& picker) {
        const std::vector<std::wstring> all = Entries(picker, CProcDlg::IDC_PROCESS_LIST);
        EXPECT_EQ(all.size(), 3u);
        EXPECT_TRUE(TypeText(picker, CProcDlg::IDC_FILTER, "NOTE"));
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST),
                  std::vector<std::wstring>{L"notepad.exe C:\\notes.txt"});
        dlg_testing::ClearText(picker, CProcDlg::IDC_FILTER);
        EXPECT_TRUE(TypeText(picker, CProcDlg::IDC_FILTER, "exe"));
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST), all);
        // TypeText adds to the filter, which becomes "exe --", held only by the third line.
        EXPECT_TRUE(TypeText(picker, CProcDlg::IDC_FILTER, " --"));
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST),
                  std::vector<std::wstring>{L"C:\\Program Files\\Tool\\tool.exe --service"});
        EXPECT_TRUE(dlg_testing::SelectEntry(picker, CProcDlg::IDC_PROCESS_LIST,
                                             "C:\\Program Files\\Tool\\tool.exe --service"));
        // Copy takes the chosen line whole, spaces included, from the filtered list.
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_COPY));
        EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE),
                  L"C:\\Program Files\\Tool\\tool.exe --service");
        dlg_testing::ClearText(picker, CProcDlg::IDC_FILTER);
        // Clearing the filter brings back all three, in their first order.
        EXPECT_EQ(Entries(picker, CProcDlg::IDC_PROCESS_LIST), all);
        EXPECT_TRUE(TypeText(picker, CProcDlg::IDC_FILTER, "nothing runs like this"));
        EXPECT_TRUE(Entries(picker, CProcDlg::IDC_PROCESS_LIST).empty());
        // An empty list leaves the field as it was, and OK takes it.
        EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
        return dlg_testing::Result(picker);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(accepted_, L"C:\\Program Files\\Tool\\tool.exe --service");
}

// A command line longer than the list is wide is shown whole in the list's tool tip: for the
// entry chosen from the keyboard and for the one under the pointer; a short one has none.
TEST_F(Picker, ALongCommandLineIsShownWholeInATooltip) {
    // Three hundred characters in the middle make the line wider than the list, which the first
    // check below confirms.
    const std::wstring longLine = L"C:\\Program Files\\Vendor\\Suite\\bin\\service.exe " +
                                  std::wstring(300, L'x') + L" --end";
    UseProcesses({{10, longLine}, {11, L"Calc.exe"}});
    Run(L"", [&](CProcDlg& picker) {
        auto* list = dlg_testing::Find<wxListBox>(picker, CProcDlg::IDC_PROCESS_LIST);
        EXPECT_GT(list->GetTextExtent(longLine).x, list->GetClientSize().x) << "it is cut";
        EXPECT_TRUE(dlg_testing::SelectEntry(picker, CProcDlg::IDC_PROCESS_LIST, longLine));
        // Selecting the entry, as from the keyboard, puts the whole line in the tip.
        EXPECT_EQ(list->GetToolTipText().ToStdWstring(), longLine);

        picker.Raise();
        PumpEvents();
        // The pointer over each entry in turn, the short one first.
        const int index = list->FindString(longLine, true);
        wxUIActionSimulator mouse;
        for (const int entry : {1 - index, index}) {
            std::optional<wxPoint> over;
            // Scans the client area from the top for the first row HitTest places on the entry,
            // then aims two pixels lower to be inside it.
            for (int y = 0; y < list->GetClientSize().y && !over; ++y)
                if (list->HitTest(wxPoint(10, y)) == entry) over = wxPoint(10, y + 2);
            if (!over) {
                ADD_FAILURE() << "entry " << entry << " is not in view";
                continue;
            }
            mouse.MouseMove(list->ClientToScreen(*over));
            // The short one fits: no tip covers the list for it.
            const wxString tip = entry == index ? wxString(longLine) : wxString();
            EXPECT_TRUE(PumpUntil([&] { return list->GetToolTipText() == tip; }))
                << "entry " << entry;
        }
        return wxID_CANCEL;
    });
}
