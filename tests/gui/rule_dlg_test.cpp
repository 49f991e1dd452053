// The Rule Editor: the states of a new and an existing record, Browse with its file hash, the
// command lines, OK's checks and what reaches the record.
#include "tests/gui/gui_test_support.h"
// The harness first: it chooses the hook that the dialog expectations run under.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <initializer_list>
#include <map>

#include "config/rule.h"
#include "platform/codepage.h"
#include "platform/process_list.h"
#include "platform/resources.h"
#include "tests/gui/dlg_testing.h"
#include "tests/support/test_support.h"
#include "ui/help.h"

using dlg_testing::ChooseRadio;
using dlg_testing::Click;
using dlg_testing::Entries;
using dlg_testing::IsEnabled;
using dlg_testing::Result;
using dlg_testing::SelectEntry;
using dlg_testing::Text;
using dlg_testing::TypeText;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing_support::ScriptedMessages;
using testing_support::TempDir;
using Id = CRuleDlg;

namespace {

// The text Browse must give for app.exe, whose three bytes SetUp writes: "0x" followed by
// hexadecimal digits.
const char kAbcHash[] = "0xa9993e364706816aba3e25717850c26c9cd0d89d";
// The message expected when hashing fails or is cancelled.
const wchar_t kHashFailed[] = L"Could not calculate file signature..";

// An empty process list that grants every privilege, so a picker opened from the editor lists
// nothing and adds no privilege message to those the tests count.
class NoProcesses final : public CProc {
public:
    bool EnablePrivilege(const std::wstring&) override { return true; }
    bool EnumerateProcesses(const ProcessCallback&) override { return true; }
    bool GetProcessCommandLine(uint32_t, std::wstring&, size_t) override { return false; }
};

// Reads a control as a check box or else a radio button; one that is missing, or of neither kind,
// counts as unchecked.
bool Checked(wxWindow& dialog, int id) {
    auto* box = dlg_testing::Find<wxCheckBox>(dialog, id);
    auto* radio = dlg_testing::Find<wxRadioButton>(dialog, id);
    return box ? box->GetValue() : radio && radio->GetValue();
}

// Each failure names the control and the state under test, given by when.
void ExpectEnabled(wxWindow& dialog, std::initializer_list<int> ids, bool enabled,
                   const char* when) {
    for (const int id : ids) {
        EXPECT_EQ(IsEnabled(dialog, id), enabled) << "control " << id << " " << when;
    }
}

// The command-line list and its three buttons, which the tests always find enabled or disabled
// together.
const std::initializer_list<int> kCommandLineControls = {
    Id::IDC_COMMAND_LINES, Id::IDC_ADD_COMMAND_LINE, Id::IDC_EDIT_COMMAND_LINE,
    Id::IDC_DELETE_COMMAND_LINE};

// The encoding CRule itself gives for these options, so the tests compare with it rather than with
// a literal.
std::wstring EncodedAs(const std::wstring& path, bool ownershipCheck, bool recursive) {
    CRule expected;
    expected.SetPath(path);
    expected.SetOwnershipCheck(ownershipCheck);
    expected.SetRecursive(recursive);
    expected.EncodePath();
    return expected.GetEncodedPath();
}

class RuleEditor : public testing::Test {
protected:
    void SetUp() override {
        // Every picker the editor opens gets the empty list.
        CProcDlg::SetProcFactory([] { return std::make_unique<NoProcesses>(); });
        // app.exe holds "abc", the bytes kAbcHash is expected for.
        testing_support::WriteFileBytes(dir_ / "app.exe", "abc");
    }
    void TearDown() override {
        CProcDlg::SetProcFactory(nullptr);
        PumpEvents();  // the file chooser leaves events behind
    }
    // The path the file dialog expectations answer with.
    std::wstring AppPath() const { return (dir_ / "app.exe").wstring(); }

    // Makes rule_ an existing path rule, encoded as the editor leaves a record after OK.
    void MakeExistingPathRule(const std::wstring& path, bool ownershipCheck, bool recursive) {
        rule_.SetRuleType(RULE_TYPE_PATH);
        rule_.SetPath(path);
        rule_.SetOwnershipCheck(ownershipCheck);
        rule_.SetRecursive(recursive);
        rule_.EncodePath();
    }

    TempDir dir_;
    CRule rule_;
    // ShowModal's result in the current test.
    int result_ = 0;
};

// The label of the note beside the value box, as UTF-8; empty when there is no note.
std::string ValueNote(CRuleDlg& editor) {
    return dynamic_cast<wxStaticText*>(editor.FindWindow(CRuleDlg::IDC_VALUE_NOTE))
        ->GetLabel()
        .utf8_string();
}

void PutOnClipboard(const wxString& text) {
    // The lock opens the clipboard for this scope and closes it on return; the assertion ends the
    // test if it could not be opened.
    wxClipboardLocker clipboard;
    ASSERT_TRUE(!!clipboard);
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

}  // namespace

TEST_F(RuleEditor, ANewRuleOffersOnlyTheTypeUntilOneIsChosenAndAValueTyped) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(
        result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
            // At first only the type choice, Cancel and Help are usable.
            ExpectEnabled(e,
                          {Id::IDC_OK, Id::IDC_VALUE, Id::IDC_BROWSE, Id::IDC_OWNERSHIP_CHECK,
                           Id::IDC_RECURSIVE},
                          false, "at first");
            ExpectEnabled(e, kCommandLineControls, false, "at first");
            ExpectEnabled(e, {Id::IDC_HASH_RULE, Id::IDC_PATH_RULE, Id::IDC_CANCEL, Id::IDC_HELP},
                          true, "at first");
            EXPECT_FALSE(Checked(e, Id::IDC_HASH_RULE));
            EXPECT_FALSE(Checked(e, Id::IDC_PATH_RULE));

            // Choosing Path Rule opens the value and the options but not OK or the command lines,
            // which wait for a value.
            EXPECT_TRUE(ChooseRadio(e, Id::IDC_PATH_RULE));
            ExpectEnabled(
                e, {Id::IDC_VALUE, Id::IDC_BROWSE, Id::IDC_OWNERSHIP_CHECK, Id::IDC_RECURSIVE},
                true, "with Path Rule");
            ExpectEnabled(e, {Id::IDC_OK}, false, "without a value");
            ExpectEnabled(e, kCommandLineControls, false, "without a value");

            // A single character is enough for OK and the command lines.
            EXPECT_TRUE(TypeText(e, Id::IDC_VALUE, "C"));
            ExpectEnabled(e, {Id::IDC_OK}, true, "with one character");
            ExpectEnabled(e, kCommandLineControls, true, "with one character");

            EXPECT_TRUE(dlg_testing::Backspace(e, Id::IDC_VALUE));
            ExpectEnabled(e, {Id::IDC_OK}, false, "once it is deleted");
            ExpectEnabled(e, kCommandLineControls, false, "once it is deleted");

            EXPECT_TRUE(ChooseRadio(e, Id::IDC_HASH_RULE));
            // Under Hash Rule the box refuses typing: its value comes from Browse.
            EXPECT_FALSE(TypeText(e, Id::IDC_VALUE, "x")) << "hash rules are browsed";
            ExpectEnabled(e, {Id::IDC_BROWSE}, true, "with Hash Rule");
            // The options belong to path rules only.
            ExpectEnabled(e, {Id::IDC_OWNERSHIP_CHECK, Id::IDC_RECURSIVE}, false, "with Hash Rule");
            EXPECT_TRUE(Click(e, Id::IDC_CANCEL));
            return Result(e);
        }));
    EXPECT_EQ(result_, wxID_CANCEL);
    // Cancel leaves the record's type as it was: none.
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_NONE);
}

TEST_F(RuleEditor, TheValueBoxTakes256Characters) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      ChooseRadio(e, Id::IDC_PATH_RULE);
                      TypeText(e, Id::IDC_VALUE, std::wstring(300, L'a'));
                      // Of the 300 characters typed, only the first 256 stay.
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), std::wstring(256, L'a'));
                      EXPECT_EQ(ValueNote(e), "") << "typing past the end only beeps";
                      Click(e, Id::IDC_CANCEL);
                      return Result(e);
                  }));
}

TEST_F(RuleEditor, APasteThatWouldNotFitIsRefusedWholeWithANoteBesideTheBox) {
    CRuleDlg editor(rule_);
    const std::wstring folder = L"C:\\" + std::wstring(246, L'f');  // 249 characters
    wxTEST_DIALOG(
        result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([&](CRuleDlg& e) {
            ChooseRadio(e, Id::IDC_PATH_RULE);
            TypeText(e, Id::IDC_VALUE, folder);
            auto* value = dynamic_cast<wxTextCtrl*>(e.FindWindow(Id::IDC_VALUE));
            // Pastes at the end of the text; the result says whether PumpUntil saw the box change
            // or a note appear before it gave up.
            const auto paste = [&](const wxString& text) {
                PutOnClipboard(text);
                value->SetInsertionPointEnd();
                value->Paste();
                // The clipboard answers later; the box then changes, or the note tells why not.
                return PumpUntil(
                    [&] { return value->GetValue() != folder || !ValueNote(e).empty(); });
            };

            EXPECT_TRUE(paste("\\tool.exe"));  // 259 characters: refused whole
            // Refused whole: not even the part that would fit is taken.
            EXPECT_EQ(Text(e, Id::IDC_VALUE), folder);
            EXPECT_EQ(ValueNote(e), "Not pasted: the value would exceed 256 characters.");
            // The note is visible, not only set.
            EXPECT_TRUE(e.FindWindow(Id::IDC_VALUE_NOTE)->IsShown());

            EXPECT_TRUE(paste("\\t.exe"));  // 256 characters: taken, and the note goes
            EXPECT_EQ(Text(e, Id::IDC_VALUE), folder + L"\\t.exe");
            // A paste that fits clears the earlier note.
            EXPECT_EQ(ValueNote(e), "");

            // A paste over a selection is measured by what the box then holds.
            value->SelectAll();
            PutOnClipboard(wxString(256, 'p'));
            value->Paste();
            EXPECT_TRUE(PumpUntil([&] { return value->GetValue() == wxString(256, 'p'); }));
            // A full-length replacement is taken without a note.
            EXPECT_EQ(ValueNote(e), "");
            Click(e, Id::IDC_CANCEL);
            return Result(e);
        }));
}

TEST_F(RuleEditor, ANewPathRuleReachesTheRecordEncoded) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(),
                  wxExpectModal<CRuleDlg>(dlg_testing::EnterPathRule(
                      "%ProgramFiles%\\Tools\\app.exe", /*ownershipCheck=*/false,
                      /*recursive=*/true)));
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_PATH);
    EXPECT_EQ(rule_.GetPath(), L"%ProgramFiles%\\Tools\\app.exe");
    EXPECT_FALSE(rule_.GetOwnershipCheck());
    EXPECT_TRUE(rule_.GetRecursive());
    // The record holds the encoding for the options chosen, not for the defaults.
    EXPECT_EQ(rule_.GetEncodedPath(), EncodedAs(L"%ProgramFiles%\\Tools\\app.exe", false, true));
    // No command line was added.
    EXPECT_EQ(rule_.GetCommandLineCount(), 0);
}

TEST_F(RuleEditor, CommandLinesAreKeptSortedIgnoringCase) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(
        result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
            ChooseRadio(e, Id::IDC_PATH_RULE);
            TypeText(e, Id::IDC_VALUE, "C:\\Tools\\app.exe");
            // Each Add opens a picker; the pickers below answer in order, "b" first and then "A".
            EXPECT_TRUE(Click(e, Id::IDC_ADD_COMMAND_LINE));
            EXPECT_TRUE(Click(e, Id::IDC_ADD_COMMAND_LINE));
            // A comes first though it was added second, and though by code upper case sorts before
            // lower.
            EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES), (std::vector<std::wstring>{L"A", L"b"}));
            EXPECT_TRUE(Click(e, Id::IDC_OK));
            return Result(e);
        }),
        wxExpectModal<CProcDlg>("b"), wxExpectModal<CProcDlg>("A"));
    EXPECT_EQ(result_, wxID_OK);
    ASSERT_EQ(rule_.GetCommandLineCount(), 2);
    // The record keeps the list's order.
    EXPECT_EQ(rule_.GetCommandLine(0), L"A");
    EXPECT_EQ(rule_.GetCommandLine(1), L"b");
}

TEST_F(RuleEditor, EditingACommandLinePutsItAtItsSortedPlace) {
    MakeExistingPathRule(L"C:\\Tools\\app.exe", false, false);
    // Added in order, already sorted.
    for (const wchar_t* line : {L"alpha", L"beta", L"gamma"}) rule_.AddCommandLine(line);
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      SelectEntry(e, Id::IDC_COMMAND_LINES, "alpha");
                      // Edit opens the picker on the selected line, which the picker expectation
                      // checks; Omega takes alpha's place and sorts last, o after g with case
                      // ignored.
                      EXPECT_TRUE(Click(e, Id::IDC_EDIT_COMMAND_LINE));
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES),
                                (std::vector<std::wstring>{L"beta", L"gamma", L"Omega"}));
                      // A cancelled picker changes nothing.
                      SelectEntry(e, Id::IDC_COMMAND_LINES, "beta");
                      // A cancelled Edit and then a cancelled Add, answered by the two Cancel
                      // expectations below.
                      EXPECT_TRUE(Click(e, Id::IDC_EDIT_COMMAND_LINE));
                      EXPECT_TRUE(Click(e, Id::IDC_ADD_COMMAND_LINE));
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES),
                                (std::vector<std::wstring>{L"beta", L"gamma", L"Omega"}));
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }),
                  wxExpectModal<CProcDlg>([](CProcDlg& picker) {
                      EXPECT_EQ(Text(picker, CProcDlg::IDC_COMMAND_LINE), L"alpha");
                      return dlg_testing::EnterCommandLine("Omega")(picker);
                  }),
                  wxExpectModal<CProcDlg>(dlg_testing::Press<CProcDlg>(CProcDlg::IDC_CANCEL)),
                  wxExpectModal<CProcDlg>(dlg_testing::Press<CProcDlg>(CProcDlg::IDC_CANCEL)));
    EXPECT_EQ(result_, wxID_OK);
    ASSERT_EQ(rule_.GetCommandLineCount(), 3);
    // The edited line is stored at its sorted place, third.
    EXPECT_EQ(rule_.GetCommandLine(2), L"Omega");
}

TEST_F(RuleEditor, EditAndDeleteNeedASelectionAndDeleteAsksFirst) {
    MakeExistingPathRule(L"C:\\Tools\\app.exe", false, false);
    rule_.AddCommandLine(L"one");
    rule_.AddCommandLine(L"two");
    ScriptedMessages messages;
    // Answers are given in order: No to the first delete question, Yes to the second.
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::Yes);
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      // With nothing selected, Edit and Delete each show a message and do nothing
                      // else.
                      EXPECT_TRUE(Click(e, Id::IDC_EDIT_COMMAND_LINE));
                      EXPECT_TRUE(Click(e, Id::IDC_DELETE_COMMAND_LINE));
                      SelectEntry(e, Id::IDC_COMMAND_LINES, "one");
                      EXPECT_TRUE(Click(e, Id::IDC_DELETE_COMMAND_LINE));
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES).size(), 2u) << "answered No";
                      // The selection stays on "one" after No, so the second Delete asks about it
                      // again.
                      EXPECT_TRUE(Click(e, Id::IDC_DELETE_COMMAND_LINE));
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES),
                                std::vector<std::wstring>{L"two"});
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }));
    // Two messages for nothing selected, then the same question twice.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::wstring>{L"Nothing to edit.", L"Nothing to delete.",
                                         L"Do you really want to delete: one",
                                         L"Do you really want to delete: one"}));
    // None of these messages carries an icon.
    for (const auto& message : messages.Shown()) EXPECT_EQ(message.icon, MsgIcon::None);
    EXPECT_EQ(messages.Shown()[2].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Shown()[2].defaultAnswer, platform::MsgDefault::No)
        << "Enter must not delete";
    ASSERT_EQ(rule_.GetCommandLineCount(), 1);
    EXPECT_EQ(rule_.GetCommandLine(0), L"two");
}

TEST_F(RuleEditor, AnExistingPathRuleKeepsItsPathAndChangesItsOptions) {
    MakeExistingPathRule(L"C:\\Tools\\app.exe", /*ownershipCheck=*/true, /*recursive=*/false);
    rule_.AddCommandLine(L"x");
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), L"C:\\Tools\\app.exe");
                      EXPECT_TRUE(Checked(e, Id::IDC_PATH_RULE));
                      // Path and type are fixed for an existing path rule; only the options and
                      // the command lines change.
                      ExpectEnabled(
                          e, {Id::IDC_VALUE, Id::IDC_BROWSE, Id::IDC_HASH_RULE, Id::IDC_PATH_RULE},
                          false, "for an existing path rule");
                      ExpectEnabled(e, {Id::IDC_OWNERSHIP_CHECK, Id::IDC_RECURSIVE, Id::IDC_OK},
                                    true, "for an existing path rule");
                      ExpectEnabled(e, kCommandLineControls, true, "for an existing path rule");
                      EXPECT_TRUE(Checked(e, Id::IDC_OWNERSHIP_CHECK)) << "as the record has it";
                      EXPECT_FALSE(Checked(e, Id::IDC_RECURSIVE));
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES), std::vector<std::wstring>{L"x"});
                      // Only recursion is changed; the ownership check stays as the record had it.
                      dlg_testing::SetCheck(e, Id::IDC_RECURSIVE, true);
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }));
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_PATH);
    EXPECT_EQ(rule_.GetPath(), L"C:\\Tools\\app.exe");
    EXPECT_TRUE(rule_.GetOwnershipCheck());
    EXPECT_TRUE(rule_.GetRecursive());
    // The stored encoding follows the changed option.
    EXPECT_EQ(rule_.GetEncodedPath(), EncodedAs(L"C:\\Tools\\app.exe", true, true));
    EXPECT_EQ(rule_.GetCommandLineCount(), 1);
}

// A file from a workstation is read in its code page (Windows-1252 here); a byte the code page
// does not define is shown as its value in angle brackets and given back unchanged.
TEST_F(RuleEditor, TextIsShownInTheCodePageAndAnUndefinedByteKeptAsIs) {
    // Both strings are code page bytes, taken in by DocumentToWide as a record's text would be.
    const std::string path = "C:\\Caf\xE9\x81\\a.exe", commandLine = "run \x93x\x94\x9D";
    MakeExistingPathRule(platform::DocumentToWide(path), false, false);
    rule_.AddCommandLine(platform::DocumentToWide(commandLine));
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), L"C:\\Café\u27E881\u27E9\\a.exe");
                      EXPECT_EQ(Entries(e, Id::IDC_COMMAND_LINES),
                                std::vector<std::wstring>{L"run \u201cx\u201d\u27E89D\u27E9"});
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }));
    EXPECT_EQ(result_, wxID_OK);
    // Converted back, path and command line give the very bytes the record began with, those the
    // code page lacks included.
    EXPECT_EQ(platform::WideToDocument(rule_.GetPath()).bytes, path);
    ASSERT_EQ(rule_.GetCommandLineCount(), 1);
    EXPECT_EQ(platform::WideToDocument(rule_.GetCommandLine(0)).bytes, commandLine);
}

// The workstations read the file in Windows-1252: OK refuses a character it lacks, names it,
// and leaves the editor open on the text that holds it, so nothing becomes "?".
TEST_F(RuleEditor, OkRefusesACharacterTheCodePageCannotHold) {
    ScriptedMessages messages;
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      ChooseRadio(e, Id::IDC_PATH_RULE);
                      // Neither of the two letters after "C:\" is in the code page.
                      TypeText(e, Id::IDC_VALUE, L"C:\\\u041E\u0442\\app.exe");
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      EXPECT_TRUE(IsOpen(e)) << "the editor closed";
                      // Focus goes back to the value box so the text can be mended.
                      EXPECT_EQ(wxWindow::FindFocus(), e.FindWindow(Id::IDC_VALUE));
                      // Mended, it is taken.
                      dlg_testing::ClearText(e, Id::IDC_VALUE);
                      // This letter is in the code page, and the path is stored as the bytes
                      // checked at the end.
                      TypeText(e, Id::IDC_VALUE, L"C:\\B\u00FCro\\app.exe");
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }));
    EXPECT_EQ(result_, wxID_OK);
    ASSERT_EQ(messages.Shown().size(), 1u);
    // Characters count from 1: "C", ":" and "\" are 1 to 3, so the first refused letter is
    // character 4.
    EXPECT_EQ(messages.Shown()[0].text,
              L"The path cannot be written to the configuration file: \"\u041E\" (U+041E, "
              L"character 4) is not a character of Windows-1252, the code page in which the "
              L"workstations read it.");
    EXPECT_EQ(messages.Shown()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(platform::WideToDocument(rule_.GetPath()).bytes, "C:\\B\xFCro\\app.exe");
}

// A command line that shows an undefined byte, once edited, keeps the brackets, which no code
// page holds: refused, with the line chosen in the list, rather than stored as other bytes than
// the file had. The lines left as they were keep their bytes.
TEST_F(RuleEditor, AnEditThatKeepsAnUndefinedBytesPictureIsRefused) {
    MakeExistingPathRule(L"C:\\Tools\\app.exe", false, false);
    // Each line holds one byte the code page lacks.
    rule_.AddCommandLine(platform::DocumentToWide("alpha \x81"));
    rule_.AddCommandLine(platform::DocumentToWide("beta \x8D"));
    ScriptedMessages messages;
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      // The list shows that byte as its value between the bracket characters.
                      SelectEntry(e, Id::IDC_COMMAND_LINES, L"beta \u27E88D\u27E9");
                      EXPECT_TRUE(Click(e, Id::IDC_EDIT_COMMAND_LINE));
                      // The picker appended " /q" and the edited line still holds the brackets, so
                      // OK refuses it.
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      EXPECT_TRUE(IsOpen(e)) << "the editor closed";
                      auto* list = dlg_testing::Find<wxListBox>(e, Id::IDC_COMMAND_LINES);
                      // The list keeps the edited line and selects it, so the user sees which one
                      // was refused.
                      EXPECT_EQ(list->GetStringSelection(), L"beta \u27E88D\u27E9 /q");
                      EXPECT_TRUE(Click(e, Id::IDC_CANCEL));
                      return Result(e);
                  }),
                  wxExpectModal<CProcDlg>([](CProcDlg& picker) {
                      TypeText(picker, CProcDlg::IDC_COMMAND_LINE, " /q");
                      EXPECT_TRUE(Click(picker, CProcDlg::IDC_OK));
                      return Result(picker);
                  }));
    EXPECT_EQ(result_, wxID_CANCEL);
    ASSERT_EQ(messages.Shown().size(), 1u);
    // "beta " is five characters, so the opening bracket is character 6.
    EXPECT_NE(messages.Shown()[0].text.find(L"The command line \"beta \u27E88D\u27E9 /q\" "
                                            L"cannot be written to the configuration file: "
                                            L"\"\u27E8\" (U+27E8, character 6)"),
              std::wstring::npos)
        << messages.Shown()[0].text;
}

TEST_F(RuleEditor, OkChecksAnExistingPathRuleAgain) {
    // A stored path holding "|" is refused at OK though nothing was edited; the message is string
    // resource 62410.
    MakeExistingPathRule(L"C:\\To|ols\\a.exe", false, false);
    ScriptedMessages messages;
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      EXPECT_TRUE(IsOpen(e)) << "the editor closed";
                      EXPECT_TRUE(Click(e, Id::IDC_CANCEL));
                      return Result(e);
                  }));
    EXPECT_EQ(result_, wxID_CANCEL);
    EXPECT_EQ(messages.Texts(), std::vector<std::wstring>{platform::LoadStringRes(62410)});
}

TEST_F(RuleEditor, ANetworkShareAnsweredYesIsStoredWithoutOwnershipCheck) {
    ScriptedMessages messages;
    // Yes to the question, string resource 62405, keeps the share path but drops the ownership
    // check asked for.
    messages.Answer(MsgAnswer::Yes);
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(),
                  wxExpectModal<CRuleDlg>(dlg_testing::EnterPathRule(
                      "  \\\\server\\share\\app.exe ", /*ownershipCheck=*/true)));
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(messages.Texts(), std::vector<std::wstring>{platform::LoadStringRes(62405)});
    EXPECT_EQ(rule_.GetPath(), L"\\\\server\\share\\app.exe") << "trimmed";
    EXPECT_FALSE(rule_.GetOwnershipCheck());
    // Encoded with the check off, as it was stored.
    EXPECT_EQ(rule_.GetEncodedPath(), EncodedAs(L"\\\\server\\share\\app.exe", false, false));
}

TEST_F(RuleEditor, AnExistingHashRuleChangesOnlyItsCommandLines) {
    // "0x" and 40 hexadecimal digits, the form Browse gives.
    const std::string hash = "0x" + std::string(40, 'c');
    rule_.SetRuleType(RULE_TYPE_HASH);
    rule_.SetHashText(hash);
    rule_.SetSource(L"C:\\Tools\\app.exe");
    rule_.AddCommandLine(L"run");
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([&](CRuleDlg& e) {
                      // Widening the ASCII hash character by character gives the text the box
                      // shows.
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), std::wstring(hash.begin(), hash.end()));
                      ExpectEnabled(e,
                                    {Id::IDC_BROWSE, Id::IDC_HASH_RULE, Id::IDC_PATH_RULE,
                                     Id::IDC_OWNERSHIP_CHECK, Id::IDC_RECURSIVE},
                                    false, "for an existing hash rule");
                      // The hash can be selected and copied, not changed.
                      ExpectEnabled(e, {Id::IDC_VALUE}, true, "for an existing hash rule");
                      // TypeText reports false when the box takes nothing.
                      EXPECT_FALSE(TypeText(e, Id::IDC_VALUE, "x"));
                      auto* value = dynamic_cast<wxTextCtrl*>(e.FindWindow(Id::IDC_VALUE));
                      EXPECT_TRUE(value);
                      if (value) {
                          value->SelectAll();
                          EXPECT_TRUE(value->CanCopy());
                          value->Copy();
                          // Locking again reads back what Copy put on the clipboard.
                          wxClipboardLocker clipboard;
                          wxTextDataObject copied;
                          EXPECT_TRUE(wxTheClipboard->GetData(copied));
                          EXPECT_EQ(copied.GetText(), wxString(hash));
                      }
                      ExpectEnabled(e, kCommandLineControls, true, "for an existing hash rule");
                      EXPECT_TRUE(Click(e, Id::IDC_ADD_COMMAND_LINE));
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }),
                  wxExpectModal<CProcDlg>("Argument"));
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_HASH);
    EXPECT_EQ(rule_.GetHashText(), hash);
    EXPECT_EQ(rule_.GetSource(), L"C:\\Tools\\app.exe");
    ASSERT_EQ(rule_.GetCommandLineCount(), 2);
    // "Argument" sorts before "run", so the new line is first.
    EXPECT_EQ(rule_.GetCommandLine(0), L"Argument");
}

TEST_F(RuleEditor, AHashRuleWithoutAHashIsRefused) {
    ScriptedMessages messages;
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      // A path typed first stays in the box when Hash Rule is chosen.
                      ChooseRadio(e, Id::IDC_PATH_RULE);
                      TypeText(e, Id::IDC_VALUE, "C:\\Tools\\app.exe");
                      // The box holds a path but no hash from Browse, so OK must refuse.
                      ChooseRadio(e, Id::IDC_HASH_RULE);
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      EXPECT_TRUE(IsOpen(e)) << "the editor closed";
                      EXPECT_TRUE(Click(e, Id::IDC_CANCEL));
                      return Result(e);
                  }));
    EXPECT_EQ(result_, wxID_CANCEL);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text,
              L"Choose the application's file with Browse ... so that its hash can be "
              L"calculated.");
    EXPECT_EQ(messages.Shown()[0].icon, MsgIcon::Stop);
    // The refused editor leaves the record untouched.
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_NONE);
}

TEST_F(RuleEditor, AnExistingHashRuleWithoutAHashCanOnlyBeCancelled) {
    rule_.SetRuleType(RULE_TYPE_HASH);
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), L"");
                      // With no hash to show, OK stays disabled, so Cancel is the only way out.
                      ExpectEnabled(e, {Id::IDC_OK}, false, "without a hash");
                      return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(e);
                  }));
    EXPECT_EQ(result_, wxID_CANCEL);
}

TEST_F(RuleEditor, BrowseHashesTheChosenFileAndFixesTheType) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(
        result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
            ChooseRadio(e, Id::IDC_HASH_RULE);
            // The file dialog expectation below answers with app.exe's path; the box then shows
            // the hash of its three bytes.
            EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
            EXPECT_EQ(Text(e, Id::IDC_VALUE), wxString(kAbcHash).ToStdWstring());
            // Once a file is hashed the type can no longer change, while Browse may still pick
            // another file.
            ExpectEnabled(e, {Id::IDC_HASH_RULE, Id::IDC_PATH_RULE}, false, "after Browse");
            ExpectEnabled(e, {Id::IDC_BROWSE, Id::IDC_OK}, true, "after Browse");
            EXPECT_TRUE(Click(e, Id::IDC_OK));
            return Result(e);
        }),
        wxExpectModal<wxFileDialog>(AppPath()));
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule_.GetRuleType(), RULE_TYPE_HASH);
    EXPECT_EQ(rule_.GetHashText(), kAbcHash);
    // The source records which file was hashed.
    EXPECT_EQ(rule_.GetSource(), AppPath());
}

TEST_F(RuleEditor, ALargeFileIsHashedUnderAProgressWindow) {
    CRuleDlg editor(rule_);
    // A threshold of 0 makes every file large, so even the three bytes of app.exe are hashed under
    // the progress window.
    editor.SetLargeFileThreshold(0);
    uint64_t reported = 0;
    // Receives the bytes done and a total; returning true lets hashing go on.
    editor.SetHashProgressObserver([&](uint64_t done, uint64_t) {
        reported = done;
        return true;
    });
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      ChooseRadio(e, Id::IDC_HASH_RULE);
                      EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
                      EXPECT_EQ(Text(e, Id::IDC_VALUE), wxString(kAbcHash).ToStdWstring());
                      EXPECT_TRUE(Click(e, Id::IDC_OK));
                      return Result(e);
                  }),
                  wxExpectModal<wxFileDialog>(AppPath()));
    // The last report covers the whole file: 3 bytes.
    EXPECT_EQ(reported, 3u);
    EXPECT_EQ(result_, wxID_OK);
    EXPECT_EQ(rule_.GetHashText(), kAbcHash);
    EXPECT_EQ(rule_.GetSource(), AppPath());
}

TEST_F(RuleEditor, AFailedOrCancelledHashStillFixesTheType) {
    const struct {
        const char* file;
        bool cancel;
    } cases[] = {{"missing.exe", false}, {"app.exe", true}, {"/dev/zero", false}};  // no end
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh record and message script for each case, so nothing carries from one case to the
        // next.
        CRule rule;
        ScriptedMessages messages;
        CRuleDlg editor(rule);
        editor.SetLargeFileThreshold(0);
        // Only the app.exe case cancels.
        editor.SetHashProgressObserver([&](uint64_t, uint64_t) { return !c.cancel; });
        wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                          ChooseRadio(e, Id::IDC_HASH_RULE);
                          EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
                          // The box stays empty and OK disabled, while the type stays fixed as
                          // after a successful Browse, with Browse and the command lines still
                          // usable.
                          EXPECT_EQ(Text(e, Id::IDC_VALUE), L"");
                          ExpectEnabled(e, {Id::IDC_HASH_RULE, Id::IDC_PATH_RULE, Id::IDC_OK},
                                        false, "after a failed hash");
                          ExpectEnabled(e, {Id::IDC_BROWSE}, true, "after a failed hash");
                          ExpectEnabled(e, kCommandLineControls, true, "after a failed hash");
                          EXPECT_TRUE(Click(e, Id::IDC_CANCEL));
                          return Result(e);
                      }),
                      wxExpectModal<wxFileDialog>((dir_ / c.file).wstring()));
        EXPECT_EQ(messages.Texts(), std::vector<std::wstring>{kHashFailed});
        // The failure message has no icon.
        EXPECT_EQ(messages.Shown()[0].icon, MsgIcon::None);
        EXPECT_FALSE(rule.IsHashValid());
        // Events the file chooser leaves are pumped before the next case, as TearDown does at the
        // end.
        PumpEvents();
    }
}

#ifdef _WIN32
// The file dialog gives Windows paths here; on Linux Browse names the file on a mounted Windows
// volume (windows_path_browse_test.cpp).
TEST_F(RuleEditor, BrowseForAPathRulePutsTheFilesPathInTheBox) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(
        result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([&](CRuleDlg& e) {
            ChooseRadio(e, Id::IDC_PATH_RULE);
            EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
            // The box gets the chosen path as it is.
            EXPECT_EQ(Text(e, Id::IDC_VALUE), AppPath());
            ExpectEnabled(e, {Id::IDC_HASH_RULE, Id::IDC_PATH_RULE}, false, "after Browse");
            // Unlike a hash, the path stays editable after Browse.
            ExpectEnabled(e, {Id::IDC_VALUE, Id::IDC_OK}, true, "after Browse");
            return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(e);
        }),
        wxExpectModal<wxFileDialog>(AppPath()));
    EXPECT_EQ(result_, wxID_CANCEL);
}
#endif

TEST_F(RuleEditor, CancellingTheFileDialogChangesNothing) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([&](CRuleDlg& e) {
                      ChooseRadio(e, Id::IDC_HASH_RULE);
                      EXPECT_TRUE(Click(e, Id::IDC_BROWSE));
                      // A cancelled Browse leaves the type open, and the command lines stay off
                      // since there is no value.
                      ExpectEnabled(e, {Id::IDC_HASH_RULE, Id::IDC_PATH_RULE}, true,
                                    "after a cancelled Browse");
                      ExpectEnabled(e, kCommandLineControls, false, "after a cancelled Browse");
                      return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(e);
                  }),
                  wxExpectModal<wxFileDialog>(AppPath(), wxID_CANCEL));
}

TEST_F(RuleEditor, HelpButtonAndF1OpenThePathRulePage) {
    CapturedUrls urls;
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      EXPECT_TRUE(Click(e, Id::IDC_HELP));
                      wxHelpEvent help(wxEVT_HELP, e.GetId());
                      help.SetEventObject(&e);
                      e.ProcessWindowEvent(help);
                      return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(e);
                  }));
    // Two addresses, from the Help button and the help event; no key is pressed here.
    EXPECT_EQ(urls.Urls(), std::vector<std::string>(2, HelpAddress("#Creating_a_Path_Rule")));
}

TEST_F(RuleEditor, ResizingFollowsTheResizeMap) {
    CRuleDlg editor(rule_);
    wxTEST_DIALOG(result_ = editor.ShowModal(), wxExpectModal<CRuleDlg>([](CRuleDlg& e) {
                      const wxSize opening = e.GetClientSize();
                      EXPECT_EQ(opening, e.ConvertDialogToPixels(wxSize(371, 233)));
                      EXPECT_EQ(e.GetMinClientSize(), opening);
                      const auto rectOf = [&](int id) { return e.FindWindow(id)->GetRect(); };
                      std::map<int, wxRect> before;
                      // The loop takes every id from IDC_ADD_COMMAND_LINE to IDC_DETAILS_GROUP, so
                      // it relies on those ids running without gaps.
                      for (int id = Id::IDC_ADD_COMMAND_LINE; id <= Id::IDC_DETAILS_GROUP; ++id) {
                          before[id] = rectOf(id);
                      }
                      for (const int id : {Id::IDC_OK, Id::IDC_CANCEL, Id::IDC_HELP}) {
                          before[id] = rectOf(id);
                      }
                      const int dx = 200, dy = 60;
                      e.SetClientSize(opening + wxSize(dx, dy));
                      // The size event applies the new layout before anything is measured.
                      e.SendSizeEvent();

                      // The groups stretch to the new width, their members side by side.
                      for (const int group : {Id::IDC_RULE_TYPE_GROUP, Id::IDC_DETAILS_GROUP}) {
                          EXPECT_EQ(rectOf(group).GetLeft(), before[group].GetLeft());
                          EXPECT_EQ(rectOf(group).GetRight(), before[group].GetRight() + dx);
                      }
                      // Hash Rule moves right and widens yet still ends before Path Rule starts;
                      // the two options likewise stay apart inside their group.
                      EXPECT_GT(rectOf(Id::IDC_HASH_RULE).x, before[Id::IDC_HASH_RULE].x);
                      EXPECT_GT(rectOf(Id::IDC_HASH_RULE).width, before[Id::IDC_HASH_RULE].width);
                      EXPECT_LT(rectOf(Id::IDC_HASH_RULE).GetRight(), rectOf(Id::IDC_PATH_RULE).x);
                      EXPECT_LT(rectOf(Id::IDC_OWNERSHIP_CHECK).GetRight(),
                                rectOf(Id::IDC_RECURSIVE).x);
                      EXPECT_LE(rectOf(Id::IDC_RECURSIVE).GetRight(),
                                rectOf(Id::IDC_DETAILS_GROUP).GetRight());

                      // Checks that a control moved by x, y and grew by w, h from where it was.
                      const auto moved = [&](int id, int x, int y, int w, int h) {
                          const wxRect& r = before[id];
                          EXPECT_EQ(rectOf(id), wxRect(r.x + x, r.y + y, r.width + w, r.height + h))
                              << "control " << id;
                      };
                      // The value widens; the command-line group and list grow both ways; their
                      // buttons and Browse move right only; OK and Cancel go to the corner; Help
                      // moves down only.
                      moved(Id::IDC_VALUE, 0, 0, dx, 0);
                      moved(Id::IDC_COMMAND_LINES_GROUP, 0, 0, dx, dy);
                      moved(Id::IDC_COMMAND_LINES, 0, 0, dx, dy);
                      for (const int id : {Id::IDC_ADD_COMMAND_LINE, Id::IDC_DELETE_COMMAND_LINE,
                                           Id::IDC_EDIT_COMMAND_LINE, Id::IDC_BROWSE}) {
                          moved(id, dx, 0, 0, 0);
                      }
                      moved(Id::IDC_OK, dx, dy, 0, 0);
                      moved(Id::IDC_CANCEL, dx, dy, 0, 0);
                      moved(Id::IDC_HELP, 0, dy, 0, 0);
                      return dlg_testing::Press<CRuleDlg>(Id::IDC_CANCEL)(e);
                  }));
}

TEST_F(RuleEditor, ShownModallyItEndsWithItsButtons) {
    MakeExistingPathRule(L"C:\\Tools\\app.exe", false, false);
    // Cancel first, then OK, each in a fresh editor on the same record.
    for (const int button : {Id::IDC_CANCEL, Id::IDC_OK}) {
        CRuleDlg editor(rule_);
        wxTheApp->CallAfter([&] {
            EXPECT_TRUE(IsOpen(editor));
            EXPECT_TRUE(Click(editor, button));
            if (IsOpen(editor)) editor.EndModal(wxID_ABORT);  // never leave the run waiting
        });
        // Each button ends the real modal loop with its own id.
        EXPECT_EQ(editor.ShowModal(), button == Id::IDC_OK ? wxID_OK : wxID_CANCEL);
    }
    // Neither way of closing changed the stored path.
    EXPECT_EQ(rule_.GetPath(), L"C:\\Tools\\app.exe");
}
