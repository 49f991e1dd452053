/*
 * Moves a rule record's hash between its digest bytes and the "0x" text the document stores, moves
 * a path rule between its shown path with options and the stored encoded form through the rules
 * path codec, and takes a file's hash through HashFile. The valid flag is kept apart from the
 * bytes: the setters and ComputeHash change the flag, and the decoding can replace only part of
 * the bytes.
 */
#include "config/rule.h"

#include "platform/hex.h"
#include "rules/path_codec.h"

std::string CRule::GetHashText() const {
    if (!hashValid_) return {};
    return "0x" + platform::HexText(hash_.data(), hash_.size());
}

void CRule::SetHashText(const std::string& text) {
    // 42 is the "0x" prefix plus two digits for each of the 20 SHA-1 bytes, so a bare 40-digit
    // text is refused.
    if (text.size() != 42) {
        hashValid_ = false;
        return;
    }
    hashValid_ = true;
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return;
    // Byte i comes from characters 2+2i and 3+2i: byte 0 from text[2] and text[3], byte 19 from
    // text[40] and text[41].
    for (size_t i = 0; i < hash_.size(); ++i) {
        const int high = platform::HexDigitValue(text[2 + 2 * i]);
        const int low = platform::HexDigitValue(text[3 + 2 * i]);
        // The bytes before this pair are already replaced and those from it on keep their old
        // values.
        if (high < 0 || low < 0) return;
        hash_[i] = static_cast<uint8_t>(high << 4 | low);
    }
}

std::wstring CRule::GetCommandLine(int32_t index) const {
    if (index < 0 || index >= GetCommandLineCount()) return {};
    return commandLines_[static_cast<size_t>(index)];
}

bool CRule::EncodePath() {
    // The encoded path is left as it was, so false tells the caller nothing was built.
    if (path_.empty()) return false;
    encodedPath_ = EncodeRulePath(path_, ownershipCheck_, recursive_);
    return true;
}

void CRule::DecodePath() {
    if (encodedPath_.empty()) return;
    DecodedRulePath decoded = DecodeRulePath(encodedPath_);
    // A marker that is absent leaves its option as the record had it.
    if (decoded.ownershipCheck) ownershipCheck_ = true;
    if (decoded.recursive) recursive_ = true;
    path_ = std::move(decoded.path);
}

bool CRule::ComputeHash(const std::wstring& fullPath, const HashProgress& progress) {
    // On failure only the flag changes here, and path_ keeps its earlier value.
    if (!HashFile(fullPath, hash_, hashProblem_, progress)) {
        hashValid_ = false;
        return false;
    }
    hashValid_ = true;
    path_ = fullPath;
    return true;
}
