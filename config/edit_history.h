#pragma once
// The undo and redo history of a document's additions, edits and deletions, back to its last New
// or Open. A step keeps only the pairs of the applications it touched, where each stood in the
// file, and the document's count before it; the renumbering a deletion implies is done again
// rather than kept, so a thousand steps on a document of 80,000 applications cost kilobytes, not
// copies of the document. Undoing a step puts every pair back under its key, with its value, in
// its place, so a document undone to its saved state saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CConfigManager;
class CRule;

enum class EditAction { Add, Edit, Delete };

class EditHistory {
public:
    // Performs the change on document and records it: as a step of its own, or as part of the
    // step open between BeginStep and EndStep. Refused changes record nothing.
    bool AddApplication(CConfigManager& document, const CRule& rule,
                        std::wstring* refusal = nullptr);
    bool DeleteApplication(CConfigManager& document, int32_t app);

    // Every change recorded until the matching EndStep joins one step (an edit, or many rules
    // added at once). Steps nest: the outermost names the action. A step that recorded nothing
    // leaves the history as it was.
    void BeginStep(EditAction action);
    void EndStep();

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The action the next Undo (Redo) takes back (does again); only when CanUndo (CanRedo).
    EditAction UndoAction() const { return steps_[done_ - 1].action; }
    EditAction RedoAction() const { return steps_[done_].action; }

    // What a replayed step changed, for the window to show.
    struct Replayed {
        int32_t firstChanged = 0;  // applications before this one are as they were
        int32_t show = 0;          // the application to bring into view; 0: none
    };
    // Takes back (does again) one step on document, which must be the document the history
    // recorded, as the history left it. Nothing when there is nothing to undo (redo).
    std::optional<Replayed> Undo(CConfigManager& document);
    std::optional<Replayed> Redo(CConfigManager& document);

    // Forgets every step, for New and Open. savedNow: the document as it stands is what its file
    // holds (false for a file that must be signed again).
    void Clear(bool savedNow = true);
    // The document as it stands has just been saved.
    void MarkSaved() { saved_ = done_; }
    // Whether undo and redo have brought the document back to what was last saved (or opened).
    bool AtSavedPoint() const { return saved_ == done_; }

    // The memory the recorded steps hold, in bytes, with the containers' own sizes.
    size_t MemoryBytes() const;

private:
    struct StoredPair {
        size_t ordinal = 0;  // the pair's place in the file, from 0, before the change
        std::string key;
        std::string value;
        bool movedDown = false;  // the deletion gave it the number before, rather than removing it
    };
    struct Change {
        enum Kind { Appended, Deleted } kind = Appended;
        int32_t app = 0;
        bool renumbered = false;                 // Deleted: the later applications moved down
        std::optional<std::string> countBefore;  // the value of "Applications" before
        std::vector<StoredPair> pairs;
    };
    struct Step {
        EditAction action = EditAction::Add;
        std::vector<Change> changes;
    };

    void Record(Change change);
    static void UndoChange(CConfigManager& document, const Change& change);
    static void RedoChange(CConfigManager& document, const Change& change);

    std::vector<Step> steps_;
    size_t done_ = 0;                  // steps_[0, done_) are done; the rest can be redone
    std::optional<size_t> saved_ = 0;  // done_ at the last save; none when no longer reachable
    int openSteps_ = 0;
    std::optional<Step> open_;
};
