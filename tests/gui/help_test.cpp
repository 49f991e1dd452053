// The online help: the guide's page each window opens, on a site that works offline, the site's
// fall-back to the source tree before installation, and the guide holding the anchors.
#include "ui/help.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"

namespace {

// The anchors the windows open and the page of the help site each one is.
const struct {
    const char* anchor;
    // Appended to HelpSite() to give the full address the test expects.
    const char* page;
} kHelpPages[] = {
    {kHelpGettingStarted, "/docs/adminguide.htm#Getting_Started_"},
    {kHelpPathRule, "/docs/adminguide.htm#Creating_a_Path_Rule"},
    {kHelpCommandLines, "/docs/adminguide.htm#Command_Lines"},
    {kHelpChecking, "/docs/adminguide.htm#Checking_in_the_Console"},
    {kHelpAddingMany, "/docs/adminguide.htm#Adding_Many_Applications"},
};

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(OnlineHelp, AddressesEndWithTheGuideAndTheWindowsAnchor) {
    for (const auto& help : kHelpPages) {
        SCOPED_TRACE(help.page);
        EXPECT_EQ(HelpAddress(help.anchor), HelpSite() + help.page);
        // Created inside the loop, so each iteration sees only the one address its own
        // OpenHelpPage produced.
        CapturedUrls urls;
        OpenHelpPage(help.anchor);
        EXPECT_EQ(urls.Urls(), std::vector<std::string>{HelpSite() + help.page});
    }
    EXPECT_EQ(HelpHomeAddress(), HelpSite() + "/docs/index.htm");
    // rfind from position 0 is a prefix test: the site must be a file URL.
    EXPECT_EQ(HelpSite().rfind("file://", 0), 0u) << "help works offline";
}

TEST(OnlineHelp, AFileSiteWithoutTheGuideFallsBackToOneThatHasIt) {
    testing_support::TempDir installed, source, empty;
    std::filesystem::create_directories(installed / "docs");
    std::filesystem::create_directories(source / "my docs/docs");
    testing_support::WriteFileBytes(installed / "docs/adminguide.htm", "<html></html>");
    testing_support::WriteFileBytes(source / "my docs/docs/adminguide.htm", "<html></html>");
    // Two sites hold docs/adminguide.htm, the source one under a folder whose name has a space;
    // the empty site has none.
    const std::string installedSite = FileUrlFromPath(installed.Path().string());
    const std::string sourceSite = FileUrlFromPath((source / "my docs").string());
    const std::string emptySite = FileUrlFromPath(empty.Path().string());

    // ChooseHelpSite keeps the first site when it has the guide, takes the second when only it
    // does, and otherwise keeps the first, even when the second is empty or the first is not a
    // file URL.
    EXPECT_EQ(ChooseHelpSite(installedSite, sourceSite), installedSite);
    EXPECT_EQ(ChooseHelpSite(emptySite, sourceSite), sourceSite) << "the space is encoded";
    EXPECT_EQ(ChooseHelpSite(emptySite, emptySite), emptySite);
    EXPECT_EQ(ChooseHelpSite(emptySite, ""), emptySite);
    EXPECT_EQ(ChooseHelpSite("https://help.example/velmora", sourceSite),
              "https://help.example/velmora");
    // Space, '#', '%' and the UTF-8 bytes of 'é' are percent-encoded; the slashes stay as they
    // are.
    EXPECT_EQ(FileUrlFromPath("/opt/a b/#1%/é"), "file:///opt/a%20b/%231%25/%C3%A9");
}

TEST(OnlineHelp, TheGuideHasTheAnchorsTheWindowsOpen) {
    const std::string guide = ReadText(VELMORA_SOURCE_DIR "/docs/adminguide.htm");
    ASSERT_FALSE(guide.empty());
    for (const auto& help : kHelpPages) {
        const std::string id = std::string(help.anchor).substr(1);
        // Looks for the literal attribute id="…" in the guide's HTML.
        EXPECT_NE(guide.find("id=\"" + id + "\""), std::string::npos) << id;
    }
    const std::string home = ReadText(VELMORA_SOURCE_DIR "/docs/index.htm");
    EXPECT_NE(home.find("href=\"adminguide.htm\""), std::string::npos);
}

}  // namespace
