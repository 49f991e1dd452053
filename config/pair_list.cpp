#include "config/pair_list.h"

#include <cstring>

namespace {
constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool KeysEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

bool Pair::getValueInt(int32_t& out) const {
    if (intState_ == IntState::Parsed) {
        out = intValue_;
        return true;
    }
    if (intState_ == IntState::NotAnInteger) return false;

    intState_ = IntState::NotAnInteger;
    const char* p = value_.c_str();
    while (IsBlank(*p)) ++p;
    if (*p == '\0') return false;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int64_t number = 0;
    int digits = 0;
    while (digits < 12 && *p >= '0' && *p <= '9') {
        number = number * 10 + (*p++ - '0');
        ++digits;
    }
    if (digits == 0 || number > INT32_MAX) return false;
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return false;  // also a thirteenth digit

    intValue_ = static_cast<int32_t>(negative ? -number : number);
    intState_ = IntState::Parsed;
    out = intValue_;
    return true;
}

bool Pair::getValueString(char* buffer, size_t size) const {
    if (size < value_.size() + 1) return false;
    std::memcpy(buffer, value_.c_str(), value_.size() + 1);
    return true;
}

void Pair::setValue(std::string value) {
    value_ = std::move(value);
    intState_ = IntState::NotParsed;
}

void PairList::addPair(std::string key, std::string value) {
    if (Pair* existing = findPair(key)) {
        existing->setValue(std::move(value));
        return;
    }
    Pair* pair = new Pair(std::move(key), std::move(value));
    pair->older_ = newest_;
    if (newest_) newest_->newer_ = pair;
    newest_ = pair;
    if (!oldest_) oldest_ = pair;
    index_.Insert(pair);
}

Pair* PairList::findPair(std::string_view key) const { return index_.Find(key); }

void PairList::unlink(Pair* pair) {
    (pair->newer_ ? pair->newer_->older_ : newest_) = pair->older_;
    (pair->older_ ? pair->older_->newer_ : oldest_) = pair->newer_;
}

bool PairList::removePair(std::string_view key) {
    Pair* pair = index_.Find(key);
    if (!pair) return false;
    index_.Erase(key);
    unlink(pair);
    delete pair;
    return true;
}

void PairList::clearPairs() {
    index_.Clear();
    while (newest_) {
        Pair* older = newest_->older_;
        delete newest_;
        newest_ = older;
    }
    oldest_ = nullptr;
}
