#pragma once
// The fixture the tool's tests share: velmora-cfg run in a temporary directory of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/tool_runner.h"

namespace tool_testing {

class ToolTest : public testing::Test {
protected:
    // velmora-cfg run in dir: as it is, signing with the committed pair, or verifying with the
    // committed public key.
    ToolRun Run(const std::vector<std::string>& arguments) {
        return RunTool(arguments, dir.Path());
    }
    ToolRun RunSigned(const std::vector<std::string>& arguments) {
        return Run(With(arguments, AdministratorKeys()));
    }
    ToolRun RunVerifying(const std::vector<std::string>& arguments) {
        return Run(With(arguments, {"--public-key", AdministratorPublicKeyPath()}));
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A signed file made rule by rule with add-path and add-hash: a recursive path rule with the
    // ownership check and two command lines, a hash rule of tool.exe (written into dir) and a
    // plain path rule.
    std::string MadeByAdds(const std::string& name) {
        const std::string path = Path(name);
        testing_support::WriteFileBytes(dir / "tool.exe", "abc");
        EXPECT_EQ(RunSigned({"new", path}).exitCode, 0);
        EXPECT_EQ(RunSigned({"add-path", path, "%ProgramFiles%\\Vendor\\*", "--recursive",
                             "--ownership-check", "--command-line", "b /x", "--command-line",
                             "A \"quoted\" /y"})
                      .exitCode,
                  0);
        EXPECT_EQ(RunSigned({"add-hash", path, "tool.exe"}).exitCode, 0);
        EXPECT_EQ(RunSigned({"add-path", path, "C:\\Tools\\app.exe"}).exitCode, 0);
        return path;
    }

    testing_support::TempDir dir;
};

}  // namespace tool_testing
