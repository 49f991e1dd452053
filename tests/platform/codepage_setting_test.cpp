// Which code page the workstations read: --codepage over VELMORA_CODEPAGE over velmora.conf over
// Windows-1252, each read here from a file and a value of the test's own.
#include "platform/codepage_setting.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using testing_support::CodePageInUse;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// One run of the setting: what each of the three sources holds, and what must come out.
struct SettingCase {
    const char* what;
    const char* configFile;   // the text of velmora.conf, or nullptr: no such file
    const char* environment;  // VELMORA_CODEPAGE, or nullptr: not set
    const char* commandLine;  // --codepage, or nullptr: not given
    // The code page and origin text the setting must report.
    unsigned codePage;
    const char* origin;
    const char* problem;  // a part of the problem, or "" for none
};

// A bad value in the strongest source given yields 1252 and the default, not the next source down.
// For example, with VELMORA_CODEPAGE 1251 and --codepage 1252a the result is 1252, not 1251.
// Otherwise the strongest source wins, as 949 does over 1251 and 1250.
const SettingCase kSettingCases[] = {
    {"nothing set", nullptr, nullptr, nullptr, 1252, "the default", ""},
    {"an empty file", "", nullptr, nullptr, 1252, "the default", ""},
    {"the file", "# the workstations of Poland\ncodepage=1250\n", nullptr, nullptr, 1250,
     "set in CONF", ""},
    {"the file, blanks and case", "  CodePage = 932 \r\n", nullptr, nullptr, 932, "set in CONF",
     ""},
    {"the environment over the file", "codepage=1250\n", "1251", nullptr, 1251,
     "set by VELMORA_CODEPAGE", ""},
    {"an empty environment is not set", "codepage=1250\n", "", nullptr, 1250, "set in CONF", ""},
    {"the option over both", "codepage=1250\n", "1251", "949", 949, "set by --codepage", ""},
    // The option replaces the others: a broken one below it does not matter.
    {"the option over a broken file", "codepage=12x\n", nullptr, "1252", 1252, "set by --codepage",
     ""},
    {"an unknown code page", "codepage=437\n", nullptr, nullptr, 1252, "the default",
     "CONF, line 1: code page 437 is not the ANSI code page of a Windows workstation"},
    {"not a number", nullptr, "Cyrillic", nullptr, 1252, "the default",
     "VELMORA_CODEPAGE: 'Cyrillic' is not a code page number"},
    {"a bad option", nullptr, "1251", "1252a", 1252, "the default",
     "--codepage: '1252a' is not a code page number"},
    {"a misspelt setting", "codpage=1250\n", nullptr, nullptr, 1252, "the default",
     "CONF, line 1: 'codpage=1250' is no setting of the console"},
    {"set twice", "codepage=1250\ncodepage=1251\n", nullptr, nullptr, 1252, "the default",
     "CONF, line 2: codepage is set twice"},
};

// googletest calls this PrintTo to name a case in its output, so failures show the case's
// description.
void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.what; }

class CodePageSettingOrder : public testing::TestWithParam<SettingCase> {};

// The expected texts write CONF where the configuration file's path goes. The first CONF is
// replaced by that path, which is known only once the temporary directory exists.
std::string Replaced(std::string text, const std::string& path) {
    const size_t at = text.find("CONF");
    if (at != std::string::npos) text.replace(at, 4, path);
    return text;
}

TEST_P(CodePageSettingOrder, TakesTheStrongestSettingGiven) {
    const SettingCase& c = GetParam();
    const CodePageInUse restored(1252);
    const TempDir dir;
    platform::CodePageSettingSources sources;
    // The file's path is always set, but the file exists only when the case gives its text, so
    // nullptr means a path that names no file.
    sources.configFile = (dir / "velmora.conf").string();
    if (c.configFile) WriteFileBytes(sources.configFile, c.configFile);
    // An empty value is still handed over as the environment's; that case expects the file's 1250.
    if (c.environment) sources.environment = c.environment;
    const std::optional<std::string> commandLine =
        c.commandLine ? std::optional<std::string>(c.commandLine) : std::nullopt;

    const platform::CodePageSetting setting = platform::SetUpDocumentCodePage(commandLine, sources);
    EXPECT_EQ(setting.codePage, c.codePage);
    // The setting is not only reported: the code page the documents use afterwards is the one
    // chosen.
    EXPECT_EQ(platform::DocumentCodePage(), c.codePage) << "the code page in use";
    EXPECT_EQ(setting.origin, Replaced(c.origin, sources.configFile));
    // With no problem expected the text must be empty; otherwise it need only contain the given
    // part.
    if (*c.problem == '\0') {
        EXPECT_EQ(setting.problem, "");
    } else {
        EXPECT_NE(setting.problem.find(Replaced(c.problem, sources.configFile)), std::string::npos)
            << setting.problem;
    }
}

// Runs the test once for each row of kSettingCases.
INSTANTIATE_TEST_SUITE_P(CodePageSetting, CodePageSettingOrder, testing::ValuesIn(kSettingCases));

TEST(CodePageSetting, AFileThatCannotBeReadIsAProblem) {
    const CodePageInUse restored(1252);
    const TempDir dir;
    platform::CodePageSettingSources sources;
    // A directory at the file's path cannot be read as the file. This is reported as a problem and
    // leaves 1252.
    sources.configFile = dir.Path().string();  // a directory
    const platform::CodePageSetting setting = platform::SetUpDocumentCodePage({}, sources);
    EXPECT_EQ(setting.codePage, 1252u);
    EXPECT_NE(setting.problem.find(sources.configFile + ": cannot be read"), std::string::npos)
        << setting.problem;
}

TEST(CodePageSetting, SaysWhichCodePageAndWhereFrom) {
    platform::CodePageSetting setting;
    // Only the code page and origin are filled in. The text names the code page as Windows-932 and
    // puts the origin after its number.
    setting.codePage = 932;
    setting.origin = "set by VELMORA_CODEPAGE";
    EXPECT_EQ(platform::CodePageSettingText(setting),
              "Windows-932 (code page 932, set by VELMORA_CODEPAGE)");
}

}  // namespace
