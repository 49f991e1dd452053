// Lint and diff over any document. Whatever counts a document states, lint reports no more
// than a few findings per pair it holds, and a document compared with itself shows no change:
// every application finds its own rule, however often a rule repeats or whatever it holds.
#include <string>

#include "config/config_manager.h"
#include "config/config_text.h"
#include "config/document_diff.h"
#include "config/lint.h"
#include "fuzz/fuzz_support.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz_support::AsText(data, size));

    CConfigManager document;
    ReadPairs(text.c_str(), document.Pairs());
    const size_t pairs = document.Pairs().size();
    Check(LintDocument(document).size() <= 8 * (pairs + 1),
          "lint's findings grow with the document, not with its counts");

    CConfigManager same;
    ReadPairs(text.c_str(), same.Pairs());
    Check(DiffDocuments(document, same).Same(), "a document is the same as itself");
    return 0;
}
