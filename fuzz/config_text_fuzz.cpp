// The text of a configuration file, read into pairs and written back. Whatever a file holds,
// every pair read from it can be written as a line again, and the written lines read back as
// the same pairs in the same order: that is what lets the console open a file and save it.
// The text is taken as the loader takes a body: without the lines that read as signature lines,
// which no value of an opened file can hold.
#include <string>
#include <utility>
#include <vector>

#include "config/config_text.h"
#include "config/envelope.h"
#include "config/pair_list.h"
#include "fuzz/fuzz_support.h"

namespace {
using PairTexts = std::vector<std::pair<std::string, std::string>>;

PairTexts InFileOrder(const PairList& pairs) {
    PairTexts texts;
    pairs.forEachInInsertionOrder(
        [&](const Pair& pair) { texts.emplace_back(pair.key(), pair.value()); });
    return texts;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Check;
    std::string text(fuzz_support::AsText(data, size));  // zero-terminated, as files are read
    RemoveSignatureLines(text);

    PairList read;
    ReadPairs(text.c_str(), read);
    const PairTexts pairs = InFileOrder(read);
    Check(pairs.size() == read.size(), "the list's size counts its pairs");

    std::string lines, problem;
    Check(FormatPairLines(read, lines, &problem),
          "every pair read from a file can be written back");
    PairList reread;
    ReadPairs(lines.c_str(), reread);
    Check(InFileOrder(reread) == pairs, "written pairs read back as the same pairs, in order");
    return 0;
}
