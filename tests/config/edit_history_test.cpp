// The undo history: every step taken back restores the document's pairs, keys, values and order
// exactly (so it saves to the same bytes), redone it gives the same document as the change did;
// grouped changes are one step; the saved state is found again by undo and redo.
#include "config/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/rule.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

class EditHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        doc.InitNewDocument(testing_support::FixedCreationTime(), "host\\admin");
    }
    Lines State() const { return testing_support::PairLines(doc.Pairs()); }

    static void MakeRule(CRule& rule, const std::wstring& path, int commandLines = 0) {
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(path);
        rule.EncodePath();
        for (int line = 1; line <= commandLines; ++line)
            rule.AddCommandLine(path + L" /" + std::to_wstring(line));
    }
    // Added straight to the document, before the history begins.
    void AddDirect(int count) {
        for (int app = 1; app <= count; ++app) {
            CRule rule;
            MakeRule(rule, L"C:\\base" + std::to_wstring(app) + L".exe", app % 3);
            ASSERT_TRUE(doc.AddApplication(rule));
        }
    }
    bool Add(const std::wstring& path, int commandLines = 0) {
        CRule rule;
        MakeRule(rule, path, commandLines);
        return history.AddApplication(doc, rule);
    }
    // What the console's Edit does: the new record appended, then the old application deleted.
    void Edit(int32_t app, const std::wstring& path) {
        history.BeginStep(EditAction::Edit);
        ASSERT_TRUE(Add(path, 1));
        ASSERT_TRUE(history.DeleteApplication(doc, app));
        history.EndStep();
    }

    // Runs the changes, one step each, then undoes them all and redoes them all, checking the
    // document after every step both ways.
    void CheckRoundTrip(const std::vector<std::function<void()>>& changes) {
        std::vector<Lines> states{State()};
        for (const auto& change : changes) {
            change();
            states.push_back(State());
        }
        for (size_t step = changes.size(); step-- > 0;) {
            ASSERT_TRUE(history.Undo(doc));
            EXPECT_EQ(State(), states[step]) << "undone to step " << step;
        }
        EXPECT_FALSE(history.CanUndo());
        for (size_t step = 1; step <= changes.size(); ++step) {
            ASSERT_TRUE(history.Redo(doc));
            EXPECT_EQ(State(), states[step]) << "redone to step " << step;
        }
        EXPECT_FALSE(history.CanRedo());
    }

    CConfigManager doc;
    EditHistory history;
};

}  // namespace

TEST_F(EditHistoryTest, AddEditAndDeleteUndoToTheSamePairsInTheSameOrderAndRedo) {
    AddDirect(6);
    CheckRoundTrip({
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 3)); },
        [&] { ASSERT_TRUE(Add(L"%ProgramFiles%\\new.exe", 2)); },
        [&] { Edit(2, L"C:\\edited.exe"); },
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 1)); },
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, doc.GetApplicationCount())); },
    });
}

TEST_F(EditHistoryTest, HandEditedPairsComeBackWhereTheyStood) {
    AddDirect(4);
    // Pairs the console never writes, command-line keys in another case, a stray beyond the
    // count, and an application whose pairs are not together: the deletion renumbers or moves
    // them, and undo must put each back as it was.
    doc.Pairs().addPair("Application2_note", "kept by hand");
    doc.Pairs().addPair("Application3_note", "the next one's");
    doc.Pairs().addPair("Application9_ruleValue", "stray");
    doc.Pairs().addPair("Application1_note", "first");
    doc.Pairs().renamePair(doc.Pairs().findPair("Application2_CommandLine1"),
                           "APPLICATION2_commandline1");
    CheckRoundTrip({
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 2)); },  // its note goes: 1 has one
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 1)); },  // its note moves down to 0
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 2)); },
        [&] { ASSERT_TRUE(history.DeleteApplication(doc, 1)); },  // the last: nothing renumbered
    });
}

TEST_F(EditHistoryTest, ManyAppendedApplicationsInOneStepGoAndComeBackTogether) {
    AddDirect(2);
    const Lines before = State();
    history.BeginStep(EditAction::Add);
    for (int app = 1; app <= 5; ++app)
        ASSERT_TRUE(Add(L"C:\\bulk" + std::to_wstring(app) + L".exe"));
    history.EndStep();
    const Lines after = State();

    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.UndoAction(), EditAction::Add);
    const auto undone = history.Undo(doc);
    ASSERT_TRUE(undone);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(undone->firstChanged, 3);
    EXPECT_EQ(undone->show, 2);
    EXPECT_FALSE(history.CanUndo());
    const auto redone = history.Redo(doc);
    ASSERT_TRUE(redone);
    EXPECT_EQ(State(), after);
    EXPECT_EQ(redone->firstChanged, 3);
    EXPECT_EQ(redone->show, 7);
}

TEST_F(EditHistoryTest, StepsNameTheirActionAndTellWhatToShow) {
    AddDirect(5);
    ASSERT_TRUE(history.DeleteApplication(doc, 2));
    Edit(3, L"C:\\edited.exe");  // appended as 5, then 3 goes: it is 4
    ASSERT_TRUE(Add(L"C:\\added.exe"));
    struct Expected {
        EditAction action;
        int32_t firstChanged;
        int32_t undoShows;
        int32_t redoShows;
    } steps[] = {
        {EditAction::Add, 5, 4, 5},
        {EditAction::Edit, 3, 3, 4},
        {EditAction::Delete, 2, 2, 2},
    };
    for (const Expected& step : steps) {
        ASSERT_EQ(history.UndoAction(), step.action);
        const auto undone = history.Undo(doc);
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->firstChanged, step.firstChanged);
        EXPECT_EQ(undone->show, step.undoShows);
        ASSERT_EQ(history.RedoAction(), step.action);
        const auto redone = history.Redo(doc);
        EXPECT_EQ(redone->show, step.redoShows);
        history.Undo(doc);
    }
    EXPECT_FALSE(history.Undo(doc));
}

TEST_F(EditHistoryTest, TheSavedStateIsFoundAgainAndLostWhenItsStepsAreReplaced) {
    AddDirect(3);
    EXPECT_TRUE(history.AtSavedPoint());
    ASSERT_TRUE(Add(L"C:\\one.exe"));
    EXPECT_FALSE(history.AtSavedPoint());
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedPoint());
    history.Undo(doc);
    EXPECT_FALSE(history.AtSavedPoint());
    history.Redo(doc);
    EXPECT_TRUE(history.AtSavedPoint());
    history.Undo(doc);
    ASSERT_TRUE(history.DeleteApplication(doc, 1));  // the saved step can no longer be redone
    EXPECT_FALSE(history.CanRedo());
    history.Undo(doc);
    EXPECT_FALSE(history.AtSavedPoint());

    history.Clear(false);  // opened a file that must be signed again
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.AtSavedPoint());
    history.Clear();
    EXPECT_TRUE(history.AtSavedPoint());
}

TEST_F(EditHistoryTest, RefusedAndEmptyChangesRecordNothing) {
    AddDirect(2);
    CRule line;  // no rule type: the document refuses it
    EXPECT_FALSE(history.AddApplication(doc, line));
    EXPECT_FALSE(history.DeleteApplication(doc, 3));
    EXPECT_FALSE(history.DeleteApplication(doc, 0));
    history.BeginStep(EditAction::Edit);
    EXPECT_FALSE(history.AddApplication(doc, line));
    history.EndStep();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.AtSavedPoint());
}
