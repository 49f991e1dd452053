/*
 * Turns a rule record's wide texts into the document's code page: a name and a value (for a hash
 * rule the source path and hash text, for any other type the shown path and encoded path), then
 * each command line in order. The first text holding a character the code page lacks stops it,
 * with the sentence and, for a command line, its index in the refusal, and no partial texts are
 * returned.
 */
#include "config/rule_texts.h"

#include "config/rule.h"
#include "platform/codepage.h"

namespace {
// Each char becomes one wide char; the code page's name is only ever shown, not encoded.
std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Encodes text into out; false with the sentence that names what in it cannot be written.
bool Encode(const std::wstring& text, const std::wstring& what, std::string& out,
            std::wstring& message) {
    platform::DocumentEncoding encoded = platform::WideToDocument(text);
    if (encoded) {
        out = std::move(encoded.bytes);
        return true;
    }
    message = what + L" cannot be written to the configuration file: " +
              platform::RefusedCharacterText(encoded) + L" is not a character of " +
              Widened(platform::CodePageName(platform::DocumentCodePage())) +
              L", the code page in which the workstations read it.";
    return false;
}
}  // namespace

std::optional<RuleTexts> EncodeRuleTexts(const CRule& rule, RuleTextRefusal& refused) {
    RuleTexts texts;
    if (rule.GetRuleType() == RULE_TYPE_HASH) {
        if (!Encode(rule.GetSource(), L"The path of the hashed file", texts.source,
                    refused.message))
            return std::nullopt;
        // A hash rule's name is the same bytes as its source.
        texts.name = texts.source;
        // The hash text is "0x" and hexadecimal digits, or empty, so it needs no encoding.
        texts.value = rule.GetHashText();
    } else {
        if (!Encode(rule.GetPath(), L"The path", texts.name, refused.message) ||
            !Encode(rule.GetEncodedPath(), L"The path", texts.value, refused.message))
            return std::nullopt;
    }
    for (int32_t k = 0; k < rule.GetCommandLineCount(); ++k) {
        const std::wstring line = rule.GetCommandLine(k);
        // emplace_back gives Encode a fresh string to fill; on a refusal the partly built vector
        // goes away with texts.
        if (!Encode(line, L"The command line \"" + platform::ShowEscapedBytes(line) + L"\"",
                    texts.commandLines.emplace_back(), refused.message)) {
            // k counts from 0, matching GetCommandLine.
            refused.commandLine = k;
            return std::nullopt;
        }
    }
    return texts;
}
