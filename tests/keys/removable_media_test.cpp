#include "keys/removable_media.h"

#include <gtest/gtest.h>

#include "tests/keys/fake_system.h"

TEST(RemovableMedia, ListsRemovableAndOpticalMountsInMountPointOrder) {
    const FakeSystem system;
    const std::vector<std::string> expected = {"/media/user/ALPHA", "/media/user/CD ROM",
                                               "/media/user/STICK"};
    EXPECT_EQ(RemovableMountPoints(system.MountInfo(), system.SysBlock()), expected);
}

TEST(RemovableMedia, AnUnreadableMountTableGivesNoMedia) {
    const FakeSystem system;
    EXPECT_TRUE(RemovableMountPoints(system.Root() + "/no-such-table", system.SysBlock()).empty());
}

TEST(RemovableMedia, SkipsLinesItCannotRead) {
    const FakeSystem system;
    testing_support::WriteFileBytes(
        system.MountInfo(),
        "garbage\n"
        "30 22 8:17 / /media/user/STICK rw no-separator vfat /dev/sdb1\n"
        "\n"
        "30 22 8:17 / /media/user/STICK rw - vfat /dev/sdb1 rw\n");
    EXPECT_EQ(RemovableMountPoints(system.MountInfo(), system.SysBlock()),
              std::vector<std::string>{"/media/user/STICK"});
}
