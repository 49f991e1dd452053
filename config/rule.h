#pragma once
// One application's rule while it is created or edited: the rule editor fills it, the document
// turns it into pairs (CConfigManager::AddApplication), and the view rebuilds it from the
// document for editing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/file_hash.h"

// The numbers are part of the record: 0 until the editor chooses one.
enum RuleType : int32_t {
    RULE_TYPE_NONE = 0,
    RULE_TYPE_HASH = 1,
    RULE_TYPE_PATH = 2,
};

class CRule {
public:
    CRule() = default;
    CRule(const CRule&) = delete;
    CRule& operator=(const CRule&) = delete;
    virtual ~CRule() = default;

    void SetRuleType(RuleType type) { ruleType_ = type; }
    RuleType GetRuleType() const { return ruleType_; }
    void SetOwnershipCheck(bool on) { ownershipCheck_ = on; }
    bool GetOwnershipCheck() const { return ownershipCheck_; }
    void SetRecursive(bool on) { recursive_ = on; }
    bool GetRecursive() const { return recursive_; }

    // Hash rules: the full path of the file whose hash was taken.
    void SetSource(std::wstring source) { source_ = std::move(source); }
    std::wstring GetSource() const { return source_; }
    // Path rules: the path as typed and shown, with %ProgramFiles%, %SystemRoot%, %SystemDrive%.
    void SetPath(std::wstring path) { path_ = std::move(path); }
    std::wstring GetPath() const { return path_; }
    // Path rules: the stored form of path and options ("?r", "?o", "*p", "*r", "*d").
    void SetEncodedPath(std::wstring encoded) { encodedPath_ = std::move(encoded); }
    std::wstring GetEncodedPath() const { return encodedPath_; }

    // Builds the encoded path from path and options (rules/path_codec.h); false (nothing
    // changed) for an empty path.
    bool EncodePath();
    // Builds path and options from the encoded path; an absent marker leaves its option as is.
    void DecodePath();

    // Hashes the file with SHA-1 (rules/file_hash.h). On success the hash is valid and the path
    // field is the file's path; on failure, or when progress stops it, the hash is invalid and the
    // bytes and the path keep their values. progress, when given, hears of every chunk read.
    bool ComputeHash(const std::wstring& fullPath, const HashProgress& progress = {});
    // Why the last ComputeHash could not read its file, from the call that failed ("No such file
    // or directory", "it is a directory"); "" after a success or a stop by progress.
    const std::string& HashProblem() const { return hashProblem_; }

    // "0x" and 40 lower-case hexadecimal digits when the hash is valid, else "".
    std::string GetHashText() const;
    // A 42-character "0x..." text makes the hash valid and decodes its bytes up to the first pair
    // that is not hexadecimal; any other length makes it invalid. The bytes otherwise stay.
    void SetHashText(const std::string& text);
    bool IsHashValid() const { return hashValid_; }
    const Sha1Digest& GetHash() const { return hash_; }

    void AddCommandLine(std::wstring commandLine) {
        commandLines_.push_back(std::move(commandLine));
    }
    int32_t GetCommandLineCount() const { return static_cast<int32_t>(commandLines_.size()); }
    // The command line of 0-based index, or "" when index is out of range.
    std::wstring GetCommandLine(int32_t index) const;
    void ClearCommandLines() { commandLines_.clear(); }

private:
    bool ownershipCheck_ = false;
    bool recursive_ = false;
    RuleType ruleType_ = RULE_TYPE_NONE;
    std::wstring source_;
    std::wstring path_;
    std::wstring encodedPath_;
    Sha1Digest hash_{};
    bool hashValid_ = false;
    std::string hashProblem_;
    std::vector<std::wstring> commandLines_;
};
