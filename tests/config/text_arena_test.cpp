/*
 * Tests TextArena, which hands out string_views into blocks it owns. Stored texts keep their
 * address while others are released, and a block is freed once all its texts are, except the block
 * new texts go to. While an adopted text's adoption lasts, storing a piece of it returns a view
 * into it without copying; after EndAdoption pieces are copied, and the adopted block goes with
 * the last text still using it.
 */
#include "config/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextArena, TextsStayPutAndBlocksGoWhenAllTheirTextsAreReleased) {
    TextArena arena;
    std::vector<std::string_view> stored;
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {  // several blocks
        expected.push_back("text number " + std::to_string(i) + std::string(i % 200, '.'));
        stored.push_back(arena.Store(expected.back()));
    }
    // A 1 MiB text gets a block of its own, so releasing it lowers the count by exactly one.
    stored.push_back(arena.Store(std::string(1 << 20, 'L')));  // a block of its own
    expected.push_back(std::string(1 << 20, 'L'));
    const size_t blocks = arena.BlockCount();
    ASSERT_GT(blocks, 3u);
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], expected[i]) << i;

    arena.Release(stored.back());
    EXPECT_EQ(arena.BlockCount(), blocks - 1);
    // Releasing every other text empties no block, and the remaining texts must read back
    // unchanged.
    for (size_t i = 0; i + 1 < stored.size(); i += 2) arena.Release(stored[i]);
    EXPECT_EQ(arena.BlockCount(), blocks - 1);  // every block still holds a text
    for (size_t i = 1; i + 1 < stored.size(); i += 2) EXPECT_EQ(stored[i], expected[i]) << i;
    for (size_t i = 1; i + 1 < stored.size(); i += 2) arena.Release(stored[i]);
    EXPECT_EQ(arena.BlockCount(), 1u);  // the block texts go to next is kept

    EXPECT_EQ(arena.Store("after"), "after");
    EXPECT_EQ(arena.BlockCount(), 1u);
    EXPECT_EQ(arena.Store(""), "");
}

TEST(TextArena, AnAdoptedTextIsSharedAndGoesWithTheLastTextStoredFromIt) {
    TextArena arena;
    const std::string_view file = arena.Adopt("key=value\r\nother=1\r\n");
    arena.Release(arena.Store(file.substr(0, 3)));
    EXPECT_EQ(arena.BlockCount(), 1u);  // kept while adopted, though nothing holds it now
    const std::string_view key = arena.Store(file.substr(0, 3));
    const std::string_view value = arena.Store(file.substr(4, 5));
    EXPECT_EQ(key.data(), file.data());  // not copied
    EXPECT_EQ(value, "value");
    const std::string_view copy = arena.Store(std::string("elsewhere"));
    EXPECT_EQ(arena.BlockCount(), 2u);

    // From here the adopted block lasts only until key and value, the texts still stored from it,
    // are released.
    arena.EndAdoption();
    const std::string_view later = arena.Store(file.substr(11, 5));  // copied from now on
    EXPECT_NE(later.data(), file.data() + 11);
    EXPECT_EQ(later, "other");
    arena.Release(key);
    EXPECT_EQ(arena.BlockCount(), 2u);
    arena.Release(value);
    EXPECT_EQ(arena.BlockCount(), 1u);  // the adopted text is gone
    EXPECT_EQ(copy, "elsewhere");

    TextArena unused;
    unused.Adopt("nothing=kept\r\n");
    EXPECT_EQ(unused.BlockCount(), 1u);
    unused.EndAdoption();
    // Ending an adoption from which nothing was stored frees its block at once.
    EXPECT_EQ(unused.BlockCount(), 0u);
}
