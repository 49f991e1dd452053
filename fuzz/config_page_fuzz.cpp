// The configuration page built from any document. Values reach the page escaped, so no value
// adds markup: the page has exactly the "<", ">" and '"' it has when those characters are taken
// out of every value. The page shows no more blocks and rows than the document has pairs, and
// its size follows from what the document holds, whatever counts it states.
#include <algorithm>
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "fuzz/fuzz_support.h"
#include "page/config_page.h"
#include "page/page_plan.h"

namespace {
using fuzz_support::Check;

constexpr char kMarkup[] = {'<', '>', '"'};

void MarkupFree(const char* text, CConfigManager& document) {
    ReadPairs(text, document.Pairs());
    for (Pair* pair = document.Pairs().firstPair(); pair; pair = pair->next()) {
        std::string value(pair->value());
        for (const char c : kMarkup) std::replace(value.begin(), value.end(), c, 'x');
        pair->setValue(value);
    }
}

size_t ValueBytes(const CConfigManager& document) {
    size_t bytes = 0;
    document.Pairs().forEachInInsertionOrder(
        [&](const Pair& pair) { bytes += pair.value().size(); });
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz_support::AsText(data, size));

    CConfigManager document;
    ReadPairs(text.c_str(), document.Pairs());
    const PagePlan plan(document);
    int64_t rows = plan.BlockCount();
    for (int32_t app = 1; app <= plan.BlockCount(); ++app) rows += plan.CommandLineRows(app);
    Check(rows <= static_cast<int64_t>(document.Pairs().size()),
          "the page plans no more blocks and rows than the document has pairs");

    const std::string page = BuildConfigPage(document);
    // The fixed text, a block's worth of markup per pair, every value escaped ("&quot;").
    const size_t bound = 16384 + 2048 * document.Pairs().size() + 6 * ValueBytes(document);
    Check(page.size() <= bound, "the page grows with the document, not with its counts");

    CConfigManager plain;
    MarkupFree(text.c_str(), plain);
    const std::string plainPage = BuildConfigPage(plain);
    for (const char c : kMarkup)
        Check(std::count(page.begin(), page.end(), c) ==
                  std::count(plainPage.begin(), plainPage.end(), c),
              "no value adds markup to the page");
    return 0;
}
