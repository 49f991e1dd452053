/*
 * Tests for the text format of the settings files: NextPair reads one line at a time and says
 * whether it held a pair, a comment, a signature line or something unreadable, ReadPairs fills a
 * PairList from a whole text, and FormatPairLines writes a PairList back. The cases pin down the
 * grammar: values end only at a CR, keys match regardless of case, and any pair that could not be
 * read back as written is refused.
 */
#include "config/config_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/pair_list.h"
#include "tests/support/test_support.h"

namespace {
// One NextPair result; the defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Read {
    int status;
    std::string key;
    std::string value;
    bool operator==(const Read&) const = default;
};

// Lets gtest print a failing read as {status, "key", "value"}.
std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << "{" << r.status << ", \"" << r.key << "\", \"" << r.value << "\"}";
}

// NextPair moves text past each line it reads, so the loop ends at PAIR_END. Every other status is
// recorded with the key and value left behind, which the cases expect empty for non-pair lines.
std::vector<Read> ReadAll(const char* text) {
    std::vector<Read> reads;
    std::string key, value;
    for (;;) {
        const PairStatus status = NextPair(text, key, value);
        if (status == PAIR_END) return reads;
        reads.push_back({status, key, value});
    }
}

std::vector<std::string> Lines(const PairList& pairs) { return testing_support::PairLines(pairs); }
}  // namespace

TEST(NextPair, Grammar) {
    struct Case {
        const char* text;
        std::vector<Read> expected;
    };
    // The key "-" is special: with the value <unrestricted> in any case it is a comment, with any
    // other value it is a signature. "/k" and "-x" are plain keys, since a comment starts only
    // with #, ; or //.
    const Case cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"  key \t=  value with  blanks \t\r\n", {{PAIR_FOUND, "key", "value with  blanks"}}},
        {"k=   \r\nnext=1\r\n", {{PAIR_FOUND, "k", ""}, {PAIR_FOUND, "next", "1"}}},
        {"no equals sign\r\nk=v\r\n", {{PAIR_BAD_LINE, "", ""}, {PAIR_FOUND, "k", "v"}}},
        {"=value\r\nk=v", {{PAIR_BAD_LINE, "", ""}, {PAIR_FOUND, "k", "v"}}},
        {"# c=1\r\n; c=2\r\n  // c=3\r\nk=v\r\n",
         {{PAIR_COMMENT, "", ""},
          {PAIR_COMMENT, "", ""},
          {PAIR_COMMENT, "", ""},
          {PAIR_FOUND, "k", "v"}}},
        {"/k=v\r\n", {{PAIR_FOUND, "/k", "v"}}},
        {"any=<UNRESTRICTED>\r\nk=v\r\n", {{PAIR_COMMENT, "", ""}, {PAIR_FOUND, "k", "v"}}},
        {"- = <unrestricted>\r\n", {{PAIR_COMMENT, "", ""}}},
        {"k=a=b#c;d\r\n", {{PAIR_FOUND, "k", "a=b#c;d"}}},
        {" - = 0aBc \r\n", {{PAIR_SIGNATURE, "-", "0aBc"}}},
        {"-x=1\r\n", {{PAIR_FOUND, "-x", "1"}}},
        {"k=v\r\n\r\n\r\n\r\nj=w", {{PAIR_FOUND, "k", "v"}, {PAIR_FOUND, "j", "w"}}},
        // Only CR ends a value: with LF line ends the first value runs on.
        {"a=1\nb=2\nc=3\n", {{PAIR_FOUND, "a", "1\nb=2\nc=3\n"}}},
        {"key without end", {{PAIR_BAD_LINE, "", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text), c.expected) << c.text;
}

TEST(ReadPairs, SameKeyTwiceKeepsTheFirstPlaceAndTheSecondValue) {
    PairList pairs;
    // "A=3" matches "a", so "a" keeps its first place and spelling but takes 3. The blank line and
    // the "-=00" signature add nothing.
    ReadPairs("a=1\r\nb=2\r\nA=3\r\n\r\n-=00\r\n", pairs);
    EXPECT_EQ(Lines(pairs), (std::vector<std::string>{"a=3", "b=2"}));
}

TEST(FormatPairLines, WritesInsertionOrderWithCrLfAndReadsBack) {
    PairList pairs;
    pairs.addPair("ProductName", "Velmora Professional");
    pairs.addPair("Unknown key", "kept = as is ; # too");
    pairs.addPair("Applications", "0");
    // Same key as ProductName in other case: the value is replaced where it stands.
    pairs.addPair("productname", "replaced");
    std::string text;
    ASSERT_TRUE(FormatPairLines(pairs, text));
    EXPECT_EQ(text,
              "ProductName=replaced\r\nUnknown key=kept = as is ; # too\r\nApplications=0\r\n");

    PairList back;
    ReadPairs(text.c_str(), back);
    EXPECT_EQ(Lines(back), Lines(pairs));
}

TEST(FormatPairLines, RefusesPairsThatCannotStandOnOneLine) {
    const std::pair<std::string, std::string> bad[] = {
        {"k", "two\r\nlines"},
        {"k", "cr\rinside"},
        {"k", std::string("zero\0byte", 9)},
        {"a=b", "v"},
        {"line\nkey", "v"},
        {"", "v"},
        // A line feed before what the signing step takes for a signature line: it would be cut.
        {"k", "a\n-=00"},
        {"k", "a\n \t- \t=x"},
    };
    // A good pair comes first, to show that one bad pair fails the whole write, leaves text as it
    // was and fills problem.
    for (const auto& [key, value] : bad) {
        PairList pairs;
        pairs.addPair("good", "1");
        pairs.addPair(key, value);
        std::string text = "untouched", problem;
        EXPECT_FALSE(FormatPairLines(pairs, text, &problem)) << key;
        EXPECT_EQ(text, "untouched");
        EXPECT_FALSE(problem.empty());
    }
}

TEST(FormatPairLines, WritesValuesWithALoneLineFeedThatReadBackTheSame) {
    // The reader takes a value up to the first CR: a lone LF inside it is part of it.
    PairList pairs;
    pairs.addPair("a", "two\nlines");
    pairs.addPair("b", "\nleading and trailing\n");
    pairs.addPair("c", "x\n-y=z\n#not a comment");
    std::string text;
    ASSERT_TRUE(FormatPairLines(pairs, text));
    PairList back;
    ReadPairs(text.c_str(), back);
    EXPECT_EQ(Lines(back), Lines(pairs));
}
