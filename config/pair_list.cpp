#include "config/pair_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "platform/trace.h"

namespace {
// Pairs are made in blocks that double from 16 up to 65,536 pairs, so a small document holds
// little and a large one allocates rarely. A block's memory is left untouched until its pairs
// are made, so the unused end of the last block costs no memory.
size_t PairBlockSize(size_t block) { return size_t{16} << std::min<size_t>(block, 12); }
static_assert(std::is_trivially_destructible_v<Pair>, "blocks are freed without destroying pairs");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lengths are kept in 32 bits: a text of 4 GiB is as good as no memory to hold it.
bool FitsLength(std::string_view text) {
    return text.size() <= std::numeric_limits<uint32_t>::max();
}

void TraceNoMemory() { Trace("[Velmora] PairList::addPair failed as there is no more memory.\n"); }
}  // namespace

bool Pair::getValueInt(int32_t& out) const {
    if (intState_ == IntState::Parsed) {
        out = intValue_;
        return true;
    }
    if (intState_ == IntState::NotAnInteger) return false;

    intState_ = IntState::NotAnInteger;
    // The number ends at the value's end or at a zero byte, as in a zero-terminated text.
    const char* p = value_;
    const char* end = p ? static_cast<const char*>(std::memchr(p, '\0', valueLength_)) : nullptr;
    if (!end) end = p + valueLength_;
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return false;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int64_t number = 0;
    int digits = 0;
    while (digits < 12 && p < end && *p >= '0' && *p <= '9') {
        number = number * 10 + (*p++ - '0');
        ++digits;
    }
    if (digits == 0 || number > INT32_MAX) return false;
    while (p < end && IsBlank(*p)) ++p;
    if (p != end) return false;  // also a thirteenth digit

    intValue_ = static_cast<int32_t>(negative ? -number : number);
    intState_ = IntState::Parsed;
    out = intValue_;
    return true;
}

bool Pair::getValueString(char* buffer, size_t size) const {
    if (size < size_t{valueLength_} + 1) return false;
    if (valueLength_ > 0) std::memcpy(buffer, value_, valueLength_);
    buffer[valueLength_] = '\0';
    return true;
}

void Pair::setValue(std::string_view value) {
    if (!FitsLength(value)) return TraceNoMemory();
    std::string_view stored;
    try {
        // Stored before the old text is released: value may be a view of it.
        stored = owner_->texts_.Store(value);
    } catch (const std::bad_alloc&) {
        return TraceNoMemory();
    }
    owner_->texts_.Release(this->value());
    value_ = stored.data();
    valueLength_ = static_cast<uint32_t>(stored.size());
    intState_ = IntState::NotParsed;
}

Pair* PairList::NewPair() {
    if (Pair* reused = freePairs_) {
        freePairs_ = reused->older_;
        *reused = Pair();
        return reused;
    }
    if (pairBlocks_.empty() || usedInLastBlock_ == PairBlockSize(pairBlocks_.size() - 1)) {
        const size_t bytes = PairBlockSize(pairBlocks_.size()) * sizeof(Pair);
        pairBlocks_.push_back(platform::AllocateLargeBlock(bytes));
        usedInLastBlock_ = 0;
    }
    return new (&pairBlocks_.back()[usedInLastBlock_++ * sizeof(Pair)]) Pair();
}

void PairList::FreePair(Pair* pair) {
    texts_.Release(pair->key());
    texts_.Release(pair->value());
    pair->older_ = freePairs_;
    freePairs_ = pair;
}

void PairList::addPair(std::string_view key, std::string_view value) {
    addPair(key, value, KeyIndex::Hash(key));
}

void PairList::addPair(std::string_view key, std::string_view value, uint64_t hash) {
    KeyIndex::Found found = index_.Find(key, hash);
    if (found.pair) return found.pair->setValue(value);
    try {
        // Room for the pair first, so that inserting it cannot fail.
        if (index_.Reserve(index_.Size() + 1)) found = index_.Find(key, hash);
    } catch (const std::bad_alloc&) {
        return TraceNoMemory();
    }
    if (Pair* pair = appendPair(key, value)) index_.Insert(pair, hash, found.freeSlot);
}

bool PairList::insertPairBefore(Pair* before, std::string_view key, std::string_view value) {
    if (findPair(key)) return false;
    addPair(key, value);
    Pair* pair = newest_;
    if (!pair || pair->key() != key) return false;  // no memory: addPair traced it
    if (!before || before == pair) return true;
    unlink(pair);
    pair->newer_ = before;
    pair->older_ = before->older_;
    (before->older_ ? before->older_->newer_ : oldest_) = pair;
    before->older_ = pair;
    return true;
}

Pair* PairList::appendPair(std::string_view key, std::string_view value) {
    ++keyChanges_;
    if (!FitsLength(key) || !FitsLength(value)) {
        TraceNoMemory();
        return nullptr;
    }
    Pair* pair = nullptr;
    try {
        pair = NewPair();
        pair->owner_ = this;
        const std::string_view storedKey = texts_.Store(key);
        pair->key_ = storedKey.data();
        pair->keyLength_ = static_cast<uint32_t>(storedKey.size());
        const std::string_view storedValue = texts_.Store(value);
        pair->value_ = storedValue.data();
        pair->valueLength_ = static_cast<uint32_t>(storedValue.size());
    } catch (const std::bad_alloc&) {
        if (pair) FreePair(pair);
        TraceNoMemory();
        return nullptr;
    }
    pair->older_ = newest_;
    if (newest_) newest_->newer_ = pair;
    newest_ = pair;
    if (!oldest_) oldest_ = pair;
    return pair;
}

namespace {
// Calls f(pair, its key's hash) for count pairs from first on in insertion order until f answers
// false; the index slots of the pairs a few ahead are fetched meanwhile, their hashes waiting in
// a ring. f may unlink the pair it is given. False when f stopped.
template <typename F>
bool ForEachWithSlotsFetched(const KeyIndex& index, Pair* first, size_t count, F&& f) {
    constexpr size_t kAhead = 8;
    uint64_t hashes[kAhead];
    Pair* ahead = first;
    for (size_t i = 0; i < kAhead && i < count; ++i, ahead = ahead->newer()) {
        hashes[i] = KeyIndex::Hash(ahead->key());
        index.Prefetch(hashes[i]);
    }
    Pair* pair = first;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t hash = hashes[i % kAhead];
        if (i + kAhead < count) {
            hashes[i % kAhead] = KeyIndex::Hash(ahead->key());
            index.Prefetch(hashes[i % kAhead]);
            ahead = ahead->newer();
        }
        Pair* const later = pair->newer();
        if (!f(pair, hash)) return false;
        pair = later;
    }
    return true;
}
}  // namespace

void PairList::indexAppended(Pair* first, size_t count) {
    ForEachWithSlotsFetched(index_, first, count, [&](Pair* pair, uint64_t hash) {
        const KeyIndex::Found found = index_.Find(pair->key(), hash);
        if (found.pair) {
            // A key met before: the earlier pair, which keeps its place, takes the later value.
            found.pair->setValue(pair->value());
            unlink(pair);
            FreePair(pair);
        } else {
            index_.Insert(pair, hash, found.freeSlot);
        }
        return true;
    });
}

bool PairList::indexAll(size_t count) {
    index_.EmptySlots();
    return ForEachWithSlotsFetched(index_, oldest_, count, [&](Pair* pair, uint64_t hash) {
        const KeyIndex::Found found = index_.Find(pair->key(), hash);
        if (found.pair) return false;
        index_.Insert(pair, hash, found.freeSlot);
        return true;
    });
}

size_t PairList::indexRenamed(const std::vector<Rename>& renames) {
    for (size_t i = 0; i < renames.size(); ++i) {
        Pair* const pair = renames[i].pair;
        const uint64_t hash = KeyIndex::Hash(pair->key());
        const KeyIndex::Found found = index_.Find(pair->key(), hash);
        if (found.pair) return i;
        index_.Insert(pair, hash, found.freeSlot);
    }
    return renames.size();
}

void PairList::dropAppended(Pair* first, size_t count) {
    for (Pair* pair = first; count > 0; --count) {
        Pair* const later = pair->newer_;
        unlink(pair);
        FreePair(pair);
        pair = later;
    }
}

Pair* PairList::findPair(std::string_view key) const { return index_.Find(key); }

bool PairList::renamePairs(const std::vector<Rename>& renames) {
    if (renames.empty()) return true;
    const size_t count = size();
    std::vector<std::string_view> stored, oldKeys;
    auto releaseStored = [&] {
        for (const std::string_view text : stored) texts_.Release(text);
    };
    try {
        stored.reserve(renames.size());
        oldKeys.reserve(renames.size());
        for (const Rename& rename : renames) {
            if (!FitsLength(rename.key)) throw std::bad_alloc();
            stored.push_back(texts_.Store(rename.key));
        }
    } catch (const std::bad_alloc&) {
        releaseStored();
        TraceNoMemory();
        return false;
    }

    // Moving each key costs two probes of the index at random places; past a share of the list,
    // indexing every pair afresh, with slots fetched ahead, is cheaper.
    const bool reindex = renames.size() * 4 >= count;
    if (!reindex)
        for (const Rename& rename : renames) index_.Erase(rename.pair->key());
    for (size_t i = 0; i < renames.size(); ++i) {
        oldKeys.push_back(renames[i].pair->key());
        setKey(renames[i].pair, stored[i]);
    }
    bool unique = true;
    if (reindex) {
        unique = indexAll(count);
    } else if (const size_t indexed = indexRenamed(renames); indexed < renames.size()) {
        unique = false;
        for (size_t i = 0; i < indexed; ++i) index_.Erase(stored[i]);
    }
    if (!unique) {  // every pair gets its old key back, which were all different
        for (size_t i = 0; i < renames.size(); ++i) setKey(renames[i].pair, oldKeys[i]);
        if (reindex)
            indexAll(count);
        else
            indexRenamed(renames);
        releaseStored();
        return false;
    }
    for (const std::string_view text : oldKeys) texts_.Release(text);
    return true;
}

bool PairList::renamePair(Pair* pair, std::string_view key) {
    if (!FitsLength(key)) {
        TraceNoMemory();
        return false;
    }
    std::string_view stored;
    try {
        stored = texts_.Store(key);
    } catch (const std::bad_alloc&) {
        TraceNoMemory();
        return false;
    }
    // The old key goes out first, so that one probe finds both whether the new key is taken and
    // the slot for it (erasing moves slots); the index keeps room for the pair either way.
    const std::string_view oldKey = pair->key();
    index_.Erase(oldKey);
    const uint64_t hash = KeyIndex::Hash(key);
    KeyIndex::Found found = index_.Find(key, hash);
    if (found.pair) {
        const uint64_t oldHash = KeyIndex::Hash(oldKey);
        index_.Insert(pair, oldHash, index_.Find(oldKey, oldHash).freeSlot);
        texts_.Release(stored);
        return false;
    }
    texts_.Release(oldKey);
    setKey(pair, stored);
    index_.Insert(pair, hash, found.freeSlot);
    return true;
}

void PairList::unlink(Pair* pair) {
    (pair->newer_ ? pair->newer_->older_ : newest_) = pair->older_;
    (pair->older_ ? pair->older_->newer_ : oldest_) = pair->newer_;
}

bool PairList::removePair(std::string_view key) {
    Pair* pair = index_.Find(key);
    if (!pair) return false;
    index_.Erase(key);
    unlink(pair);
    FreePair(pair);
    return true;
}

void PairList::clearPairs() {
    index_.Clear();
    newest_ = oldest_ = freePairs_ = nullptr;
    pairBlocks_.clear();
    usedInLastBlock_ = 0;
    texts_.Clear();
}

PairLoader::PairLoader(PairList& pairs, std::string text)
    : pairs_(pairs), text_(pairs.texts_.Adopt(std::move(text)).data()) {}

PairLoader::~PairLoader() {
    finish();
    if (text_) pairs_.texts_.EndAdoption();
}

void PairLoader::add(std::string_view key, std::string_view value) {
    Pair* pair = pairs_.appendPair(key, value);
    if (!pair) return;
    if (added_++ == 0) firstAdded_ = pair;
}

void PairLoader::finish() {
    if (added_ == 0) return;
    try {
        pairs_.index_.Reserve(pairs_.index_.Size() + added_);
        pairs_.indexAppended(firstAdded_, added_);  // cannot fail once there is room
    } catch (const std::bad_alloc&) {
        // No room to index them: the pairs added go, as addPair would have dropped them.
        pairs_.dropAppended(firstAdded_, added_);
        TraceNoMemory();
    }
    firstAdded_ = nullptr;
    added_ = 0;
}
