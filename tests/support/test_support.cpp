#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "config/open_document.h"
#include "config/rule.h"
#include "platform/codepage.h"
#include "platform/locale_text.h"

namespace testing_support {

ScriptedMessages::ScriptedMessages() : previous_(platform::SetMessagePresenter(this)) {}

ScriptedMessages::~ScriptedMessages() {
    platform::SetMessagePresenter(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) were not asked for";
}

std::vector<std::wstring> ScriptedMessages::Texts() const {
    std::vector<std::wstring> texts;
    for (const auto& message : shown_) texts.push_back(message.text);
    return texts;
}

platform::MsgAnswer ScriptedMessages::Present(const platform::Message& message) {
    shown_.push_back(message);
    if (message.buttons == platform::MsgButtons::Ok) return platform::MsgAnswer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << platform::WideToLocale(message.text);
        return message.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No
                                                              : platform::MsgAnswer::Cancel;
    }
    const platform::MsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

TraceRecorder::TraceRecorder()
    : previous_(platform::SetTraceSink([this](const std::string& text) { text_ += text; })) {}

TraceRecorder::~TraceRecorder() { platform::SetTraceSink(std::move(previous_)); }

TempDir::TempDir() {
    // A name nobody else holds: create_directory fails on one that exists already.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("velmora-test-" + std::to_string(random() % 100000000));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
    if (path_.empty()) std::abort();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::tm FixedCreationTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_wday = 6;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFileAndFolders(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path, bytes);
}

bool CodePagesCanBeChosen() {
    const unsigned inUse = platform::DocumentCodePage();
    const bool chosen = platform::UseDocumentCodePage(inUse == 1251 ? 1252 : 1251);
    platform::UseDocumentCodePage(inUse);
    return chosen;
}

CodePageInUse::CodePageInUse(unsigned codePage) : previous_(platform::DocumentCodePage()) {
    std::string problem;
    EXPECT_TRUE(platform::UseDocumentCodePage(codePage, &problem)) << problem;
}

CodePageInUse::~CodePageInUse() { platform::UseDocumentCodePage(previous_); }

std::vector<std::string> PairLines(const PairList& pairs) {
    std::vector<std::string> lines;
    pairs.forEachInInsertionOrder([&](const Pair& pair) {
        lines.push_back(std::string(pair.key()) + "=" + std::string(pair.value()));
    });
    return lines;
}

bool AddPathRule(OpenDocument& open, const std::wstring& path) {
    CRule rule;
    rule.SetRuleType(RULE_TYPE_PATH);
    rule.SetPath(path);
    rule.EncodePath();
    return open.AddApplication(rule);
}

}  // namespace testing_support
