/*
 * Tests the stored form of a rule path: encoding swaps %SystemDrive%, %SystemRoot% and
 * %ProgramFiles% for *d, *r and *p and puts ?r for recursive and then ?o for the ownership check
 * in front, and decoding reverses this. Each table row is run through CRule's EncodePath and
 * DecodePath and through the free functions EncodeRulePath and DecodeRulePath, which must agree.
 * The limit tests pin what the record keeps on empty input or an absent marker, and show why the
 * path check refuses a wildcard before a marker letter.
 */
#include "rules/path_codec.h"

#include <gtest/gtest.h>

#include "config/rule.h"
#include "platform/locale_text.h"

namespace {
struct CodecCase {
    std::wstring path;
    bool ownershipCheck;
    bool recursive;
    std::wstring encoded;
};

// When two placeholders share a '%', the passes run SystemDrive, then SystemRoot, then
// ProgramFiles: "%SystemRoot%SystemDrive%" gives "%SystemRoot*d" because the SystemDrive pass
// claims the middle '%' first.
const CodecCase kCodecCases[] = {
    {L"%ProgramFiles%\\Tools\\app.exe", true, true, L"?r?o*p\\Tools\\app.exe"},
    {L"%ProgramFiles%\\Tools\\app.exe", true, false, L"?o*p\\Tools\\app.exe"},
    {L"%ProgramFiles%\\Tools\\app.exe", false, true, L"?r*p\\Tools\\app.exe"},
    {L"%ProgramFiles%\\Tools\\app.exe", false, false, L"*p\\Tools\\app.exe"},
    {L"C:\\Program Files\\app.exe", false, false, L"C:\\Program Files\\app.exe"},
    {L"%SystemRoot%\\system32\\app.exe", false, true, L"?r*r\\system32\\app.exe"},
    {L"%SystemDrive%%ProgramFiles%\\x.exe", false, false, L"*d*p\\x.exe"},
    {L"%SystemDrive%\\a\\%SystemDrive%\\b\\%SystemRoot%.exe", false, false,
     L"*d\\a\\*d\\b\\*r.exe"},
    // Placeholders match exactly, case included.
    {L"%systemroot%\\app.exe", false, false, L"%systemroot%\\app.exe"},
    {L"%SystemRoot\\app.exe", false, false, L"%SystemRoot\\app.exe"},
    {L"C:\\%%SystemRoot%%\\app.exe", true, false, L"?oC:\\%*r%\\app.exe"},
    // Placeholders sharing a '%': the first pass takes it, so the order of the passes shows.
    {L"C:\\%SystemRoot%SystemDrive%\\x.exe", false, false, L"C:\\%SystemRoot*d\\x.exe"},
    {L"%SystemDrive%ProgramFiles%\\x.exe", false, false, L"*dProgramFiles%\\x.exe"},
    {L"%SystemRoot%ProgramFiles%\\x.exe", false, false, L"*rProgramFiles%\\x.exe"},
};

// Names a failing case by its path rather than its bytes.
void PrintTo(const CodecCase& c, std::ostream* out) { *out << platform::WideToLocale(c.path); }

class PathCodec : public ::testing::TestWithParam<CodecCase> {};
}  // namespace

TEST_P(PathCodec, EncodesPathAndOptions) {
    const CodecCase& c = GetParam();
    CRule rule;
    rule.SetPath(c.path);
    rule.SetOwnershipCheck(c.ownershipCheck);
    rule.SetRecursive(c.recursive);
    ASSERT_TRUE(rule.EncodePath());
    EXPECT_EQ(rule.GetEncodedPath(), c.encoded);
    // Encoding fills the encoded text only and leaves the readable path as it was.
    EXPECT_EQ(rule.GetPath(), c.path);
}

// A fresh record starts with both options off, so each option read back here comes only from its
// marker.
TEST_P(PathCodec, DecodesIntoAFreshRecord) {
    const CodecCase& c = GetParam();
    CRule rule;
    rule.SetEncodedPath(c.encoded);
    rule.DecodePath();
    EXPECT_EQ(rule.GetPath(), c.path);
    EXPECT_EQ(rule.GetOwnershipCheck(), c.ownershipCheck);
    EXPECT_EQ(rule.GetRecursive(), c.recursive);
    EXPECT_EQ(rule.GetEncodedPath(), c.encoded);
}

// The free functions under the record's methods: the same form, and the decoding says which
// markers it found rather than keeping a record's options.
TEST_P(PathCodec, CodesTheSameFormWithoutARecord) {
    const CodecCase& c = GetParam();
    EXPECT_EQ(EncodeRulePath(c.path, c.ownershipCheck, c.recursive), c.encoded);
    const DecodedRulePath decoded = DecodeRulePath(c.encoded);
    EXPECT_EQ(decoded.path, c.path);
    EXPECT_EQ(decoded.ownershipCheck, c.ownershipCheck);
    EXPECT_EQ(decoded.recursive, c.recursive);
}

INSTANTIATE_TEST_SUITE_P(Examples, PathCodec, ::testing::ValuesIn(kCodecCases));

// With no path set, EncodePath reports failure and leaves the earlier encoded text untouched.
TEST(PathCodecLimits, EmptyPathEncodesNothing) {
    CRule rule;
    rule.SetEncodedPath(L"?o*p\\old.exe");
    rule.SetOwnershipCheck(true);
    EXPECT_FALSE(rule.EncodePath());
    EXPECT_EQ(rule.GetEncodedPath(), L"?o*p\\old.exe");
}

// With nothing to decode, the path and both options keep the values they had.
TEST(PathCodecLimits, EmptyEncodedPathChangesNothing) {
    CRule rule;
    rule.SetPath(L"C:\\kept.exe");
    rule.SetRecursive(true);
    rule.DecodePath();
    EXPECT_EQ(rule.GetPath(), L"C:\\kept.exe");
    EXPECT_TRUE(rule.GetRecursive());
    EXPECT_FALSE(rule.GetOwnershipCheck());
}

// Decoding only switches options on when their markers appear; it never clears one whose marker is
// absent.
TEST(PathCodecLimits, AbsentMarkerLeavesTheOptionAsTheRecordHadIt) {
    CRule rule;
    rule.SetOwnershipCheck(true);
    rule.SetEncodedPath(L"?r*r\\system32\\app.exe");
    rule.DecodePath();
    EXPECT_EQ(rule.GetPath(), L"%SystemRoot%\\system32\\app.exe");
    EXPECT_TRUE(rule.GetRecursive());
    EXPECT_TRUE(rule.GetOwnershipCheck());
}

// Why the path check refuses these characters: the stored form cannot tell them apart from
// markers and placeholders.
TEST(PathCodecLimits, WildcardBeforeMarkerLettersDoesNotSurviveARoundTrip) {
    // "*r" in "*run" reads back as the %SystemRoot% placeholder, leaving "un.exe", so the readable
    // path changes in a round trip.
    CRule stored;
    stored.SetPath(L"C:\\Tools\\*run.exe");
    ASSERT_TRUE(stored.EncodePath());
    CRule loaded;
    loaded.SetEncodedPath(stored.GetEncodedPath());
    loaded.DecodePath();
    EXPECT_EQ(loaded.GetPath(), L"C:\\Tools\\%SystemRoot%un.exe");
}
