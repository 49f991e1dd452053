/*
 * Records application additions and deletions on a configuration document so they can be undone
 * and redone. AddApplication and DeleteApplication make the edit through the document, copy the
 * pairs it touched into a Change, and hand it to Record. Record files the Change in the open step,
 * or in a step of its own. Steps nest through BeginStep and EndStep, and only the outermost
 * EndStep commits one. done_ counts the applied steps: Undo replays a step's changes newest first
 * and Redo oldest first. saved_ holds the step count that matches the saved file, when that count
 * is known.
 */
#include "config/edit_history.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "config/app_key.h"
#include "config/config_manager.h"
#include "config/key_index.h"

namespace {

// The application count pair is kept as text before each change and restored on undo, its absence
// included.
constexpr char kCountKey[] = "Applications";

std::optional<std::string> CountText(const CConfigManager& document) {
    const Pair* pair = document.Pairs().findPair(kCountKey);
    if (!pair) return std::nullopt;
    return std::string(pair->value());
}

// Puts the count pair back to its earlier text, or removes it when the document had none before
// the change.
void RestoreCount(CConfigManager& document, const std::optional<std::string>& text) {
    if (text)
        document.Pairs().addPair(kCountKey, *text);
    else
        document.Pairs().removePair(kCountKey);
}

// With prefix "X", suffix "Y" and app 7 this gives "X7_Y". The 12-byte buffer holds any value
// callers pass, since they widen to int64 before adding or subtracting one.
std::string KeyNumbered(const AppKeyParts& parts, int64_t app) {
    char digits[12];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), app).ptr;
    std::string key(parts.prefix);
    key.append(digits, static_cast<size_t>(end - digits)).append(1, '_').append(parts.suffix);
    return key;
}

// The reverse of the renumbering that follows a deletion: every pair numbered from on moves up
// by one. All of them move together, so none lands on a key that stays.
void RenumberUp(CConfigManager& document, int32_t from) {
    PairList& pairs = document.Pairs();
    std::vector<Pair*> moved;
    std::vector<std::string> keys;
    AppKeyParts parts;
    // Targets are all computed in this walk before anything is renamed, so renaming cannot disturb
    // the walk.
    for (Pair* pair = pairs.oldestPair(); pair; pair = pair->newer()) {
        // INT32_MAX has no higher number to move to, so it stays.
        if (!SplitAppKey(pair->key(), parts) || parts.app < from || parts.app == INT32_MAX)
            continue;
        moved.push_back(pair);
        keys.push_back(KeyNumbered(parts, int64_t{parts.app} + 1));
    }
    std::vector<PairList::Rename> renames;
    renames.reserve(moved.size());
    for (size_t i = 0; i < moved.size(); ++i) renames.push_back({moved[i], keys[i]});
    if (pairs.renamePairs(renames)) return;
    // Without memory for all at once, highest number first, so each finds its new key free.
    for (size_t i = renames.size(); i-- > 0;) pairs.renamePair(renames[i].pair, renames[i].key);
}

// Puts pairs back at their places (ordinals ascending), each counted among the pairs as they
// stood before they went: inserting them in ascending order, each lands where it was.
void InsertAtOrdinals(PairList& pairs, const std::vector<const std::string*>& keys,
                      const std::vector<const std::string*>& values,
                      const std::vector<size_t>& ordinals) {
    // The insertion also counts toward at, so the cursor keeps matching the original positions.
    // Example: A,B,C,D lost B (ordinal 1) and D (ordinal 3), leaving A,C. B goes in before C and
    // at becomes 2. The cursor then steps past C to at 3, and D goes in before that cursor.
    Pair* cursor = pairs.oldestPair();
    size_t at = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        while (cursor && at < ordinals[i]) {
            cursor = cursor->newer();
            ++at;
        }
        pairs.insertPairBefore(cursor, *keys[i], *values[i]);
        ++at;
    }
}

size_t StringBytes(const std::string& text) {
    // Beyond the object itself, the heap block of a text too long to stand in it.
    return text.capacity() > sizeof(std::string) - 1 ? text.capacity() + 1 : 0;
}

}  // namespace

bool EditHistory::AddApplication(CConfigManager& document, const CRule& rule,
                                 std::wstring* refusal) {
    Change change;
    change.kind = Change::Appended;
    // Taken before the document adds the application, because adding may create or change the
    // count.
    change.countBefore = CountText(document);
    if (!document.AddApplication(rule, refusal)) return false;
    change.app = document.GetApplicationCount();
    // The added pairs are the newest, after the count when that was added just now.
    AppKeyParts parts;
    // This walks from the newest pair back and stops at the first pair of another application or a
    // non-application key.
    for (const Pair* pair = document.Pairs().firstPair(); pair; pair = pair->next()) {
        if (!SplitAppKey(pair->key(), parts)) {
            if (KeysEqual(pair->key(), kCountKey)) continue;
            break;
        }
        if (parts.app != change.app) break;
        change.pairs.push_back({0, std::string(pair->key()), std::string(pair->value()), false});
    }
    // Reversed to oldest first, so that Redo adds the pairs back in their original order.
    std::reverse(change.pairs.begin(), change.pairs.end());
    Record(std::move(change));
    return true;
}

bool EditHistory::DeleteApplication(CConfigManager& document, int32_t app) {
    // Only numbers 1 through the current count name an application, and anything else records
    // nothing.
    if (app <= 0 || app > document.GetApplicationCount()) return false;
    Change change;
    change.kind = Change::Deleted;
    change.app = app;
    change.countBefore = CountText(document);
    std::vector<const Pair*> before;
    size_t ordinal = 0;
    AppKeyParts parts;
    // ordinal is the position among all pairs, oldest first, which InsertAtOrdinals needs to put
    // each pair back where it stood.
    for (const Pair* pair = document.Pairs().oldestPair(); pair; pair = pair->newer(), ++ordinal) {
        if (!SplitAppKey(pair->key(), parts) || parts.app != app) continue;
        change.pairs.push_back({ordinal, std::string(pair->key()), std::string(pair->value())});
        // These pointers are only compared after the deletion, to tell whether a pair object
        // survived under a lower number.
        before.push_back(pair);
    }
    // A failed deletion leaves the history untouched.
    if (!document.DeleteApplication(app)) return false;
    // The last application's deletion renumbers nothing.
    change.renumbered = document.GetApplicationCount() > 0;
    // A pair the deletion does not know (a hand edit's) moved to the number before instead.
    for (size_t i = 0; i < before.size(); ++i) {
        if (!SplitAppKey(change.pairs[i].key, parts)) continue;
        const std::string lower = KeyNumbered(parts, int64_t{app} - 1);
        // The pair moved down when the key one number lower now finds this same pair object.
        change.pairs[i].movedDown = document.Pairs().findPair(lower) == before[i];
    }
    Record(std::move(change));
    return true;
}

void EditHistory::BeginStep(EditAction action) {
    // Only the outermost BeginStep opens a step, so its action names the whole step.
    if (openSteps_++ == 0) open_ = Step{action, {}};
}

void EditHistory::EndStep() {
    // An EndStep without a matching BeginStep is ignored, and inner EndSteps only close their
    // nesting level.
    if (openSteps_ == 0 || --openSteps_ > 0) return;
    Step step = std::move(*open_);
    open_.reset();
    if (step.changes.empty()) return;
    // A new step drops the steps that were undone; the saved state may go with them.
    steps_.resize(done_);
    // A saved state among the dropped redo steps can no longer be reached.
    if (saved_ && *saved_ > done_) saved_.reset();
    steps_.push_back(std::move(step));
    done_ = steps_.size();
}

void EditHistory::Record(Change change) {
    // A change recorded outside any step becomes a one-change step of its own.
    const bool alone = openSteps_ == 0;
    if (alone) BeginStep(change.kind == Change::Appended ? EditAction::Add : EditAction::Delete);
    open_->changes.push_back(std::move(change));
    if (alone) EndStep();
}

std::optional<EditHistory::Replayed> EditHistory::Undo(CConfigManager& document) {
    if (!CanUndo()) return std::nullopt;
    // done_ is lowered first, so it indexes the step being undone.
    const Step& step = steps_[--done_];
    Replayed replayed{INT32_MAX, 0};
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        UndoChange(document, *change);
        replayed.firstChanged = std::min(replayed.firstChanged, change->app);
        // Undoing a deletion shows the restored application. Undoing an append shows the one
        // before it, so undoing the append of application 5 shows 4.
        if (change->kind == Change::Deleted)
            replayed.show = change->app;
        else if (replayed.show == 0 || replayed.show >= change->app)
            replayed.show = change->app - 1;
    }
    return replayed;
}

std::optional<EditHistory::Replayed> EditHistory::Redo(CConfigManager& document) {
    if (!CanRedo()) return std::nullopt;
    const Step& step = steps_[done_++];
    Replayed replayed{INT32_MAX, 0};
    for (const Change& change : step.changes) {
        RedoChange(document, change);
        replayed.firstChanged = std::min(replayed.firstChanged, change.app);
        // For example, when show is 5 and a change deletes 3, show becomes 4.
        if (change.kind == Change::Appended)
            replayed.show = change.app;
        else if (replayed.show > change.app)
            --replayed.show;  // the later applications moved down
        else if (replayed.show == change.app || replayed.show == 0)
            replayed.show = std::min(change.app, document.GetApplicationCount());
    }
    return replayed;
}

void EditHistory::UndoChange(CConfigManager& document, const Change& change) {
    PairList& pairs = document.Pairs();
    if (change.kind == Change::Appended) {
        for (const StoredPair& pair : change.pairs) pairs.removePair(pair.key);
        RestoreCount(document, change.countBefore);
        return;
    }
    AppKeyParts parts;
    // The moved-down pairs are removed first, so after renumbering the list is the original minus
    // exactly the stored pairs, and the stored ordinals line up again.
    for (const StoredPair& pair : change.pairs)
        if (pair.movedDown && SplitAppKey(pair.key, parts))
            pairs.removePair(KeyNumbered(parts, int64_t{change.app} - 1));
    // Renumbering frees the deleted application's number before its pairs return under their old
    // keys.
    if (change.renumbered) RenumberUp(document, change.app);
    std::vector<const std::string*> keys, values;
    std::vector<size_t> ordinals;
    for (const StoredPair& pair : change.pairs) {
        keys.push_back(&pair.key);
        values.push_back(&pair.value);
        ordinals.push_back(pair.ordinal);
    }
    InsertAtOrdinals(pairs, keys, values, ordinals);
    RestoreCount(document, change.countBefore);
}

void EditHistory::RedoChange(CConfigManager& document, const Change& change) {
    if (change.kind == Change::Deleted) {
        document.DeleteApplication(change.app);
        return;
    }
    // The pairs are re-added oldest first, as stored, and the count is then set to the
    // application's number.
    for (const StoredPair& pair : change.pairs) document.Pairs().addPair(pair.key, pair.value);
    document.SetApplicationCount(change.app);
}

void EditHistory::Clear(bool savedNow) {
    steps_.clear();
    steps_.shrink_to_fit();
    done_ = 0;
    // savedNow marks the empty history as matching the file on disk.
    saved_ = savedNow ? std::optional<size_t>(0) : std::nullopt;
    openSteps_ = 0;
    open_.reset();
}

size_t EditHistory::MemoryBytes() const {
    // Vectors are counted by capacity and texts by their heap blocks, so the figure follows memory
    // held rather than used.
    size_t bytes = sizeof(*this) + steps_.capacity() * sizeof(Step);
    for (const Step& step : steps_) {
        bytes += step.changes.capacity() * sizeof(Change);
        for (const Change& change : step.changes) {
            bytes += change.pairs.capacity() * sizeof(StoredPair);
            if (change.countBefore) bytes += StringBytes(*change.countBefore);
            for (const StoredPair& pair : change.pairs)
                bytes += StringBytes(pair.key) + StringBytes(pair.value);
        }
    }
    return bytes;
}
