#include "bench/large_document.h"

#include <cstdio>

#include "config/config_manager.h"
#include "config/rule.h"

namespace {
// Room for the separator and the signature line ("-=", 512 digits, CR LF).
constexpr size_t kEnvelopeBytes = 2 + 2 + 512 + 2;

void MakeRule(int app, CRule& rule) {
    const std::wstring n = std::to_wstring(app);
    if (app % 2) {
        rule.SetRuleType(RULE_TYPE_HASH);
        rule.SetSource(L"D:\\Admin\\Tools\\setup" + n + L".exe");
        rule.SetHashText("0x00112233445566778899aabbccddeeff0011" +
                         std::to_string(1000 + app % 9000));
    } else {
        rule.SetRuleType(RULE_TYPE_PATH);
        rule.SetPath(L"%ProgramFiles%\\Vendor\\tool" + n + L".exe");
        rule.SetOwnershipCheck(true);
        rule.EncodePath();
        if (app % 4 == 2) rule.AddCommandLine(L"tool" + n + L".exe /quiet");
    }
}

// Bytes of the newest count pairs' lines.
size_t NewestLineBytes(const CConfigManager& document, size_t count) {
    size_t bytes = 0;
    for (const Pair* pair = document.Pairs().firstPair(); pair && count > 0;
         pair = pair->next(), --count)
        bytes += pair->key().size() + 1 + pair->value().size() + 2;
    return bytes;
}
}  // namespace

int FillLargeDocument(CConfigManager& document, size_t maxFileBytes) {
    document.InitNewDocument();
    // The header, with room for the digits of the final application count.
    size_t bytes = NewestLineBytes(document, document.Pairs().size()) + 8 + kEnvelopeBytes;
    int apps = 0;
    // An application takes well under 512 bytes: stop while the next one surely fits.
    while (bytes + 512 <= maxFileBytes) {
        CRule rule;
        MakeRule(apps + 1, rule);
        const size_t before = document.Pairs().size();
        document.AddApplication(rule);
        bytes += NewestLineBytes(document, document.Pairs().size() - before);
        ++apps;
    }
    return apps;
}

std::string LargeSignedFileText(size_t maxFileBytes) {
    CConfigManager document;
    FillLargeDocument(document, maxFileBytes);
    std::string text;
    document.BuildSignedText(text);
    return text;
}
