/*
 * Checks the order and labels of the rows of one application block, and that row button names read
 * back into the kind and application number they were made from. Each row is asked for through
 * BlockRow with the block's command-line count. Each name accepted by ParseRowButtonName must be
 * rebuilt exactly by RowButtonName.
 */
#include "page/page_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(PageRows, ABlocksRowsInPageOrderWithTheirLabels) {
    const std::vector<std::pair<PageRowKind, std::string>> expected = {
        {PageRowKind::Spacer, ""},
        {PageRowKind::Name, "Application "},
        {PageRowKind::RuleType, "Rule type "},
        {PageRowKind::RuleValue, "Rule value "},
        {PageRowKind::CommandLineCount, "Command Lines "},
        {PageRowKind::CommandLine, "Command Line1"},
        {PageRowKind::CommandLine, "Command Line2"},
        {PageRowKind::Buttons, ""},
    };
    // With two command lines a block has eight rows: a spacer, four fixed rows, the two command
    // lines and the buttons.
    ASSERT_EQ(BlockRowCount(2), static_cast<int32_t>(expected.size()));
    for (int32_t index = 0; index < BlockRowCount(2); ++index) {
        EXPECT_EQ(BlockRow(index, 2).kind, expected[index].first) << index;
        EXPECT_EQ(RowLabel(BlockRow(index, 2)), expected[index].second) << index;
    }
}

TEST(PageRows, RowButtonNamesReadBack) {
    struct Case {
        std::string name;
        bool valid;
        int kind;
        int32_t app;
    };
    // A name is read only if it is exactly btnEdit or btnDelete followed by a number from 1 to
    // 2147483647, written without a sign or a leading zero.
    const Case cases[] = {
        {"btnEdit1", true, ROW_BUTTON_EDIT, 1},
        {"btnDelete7000", true, ROW_BUTTON_DELETE, 7000},
        {"btnEdit2147483647", true, ROW_BUTTON_EDIT, 2147483647},
        {"btnEdit2147483648", false, 0, 0},
        {"btnEdit0", false, 0, 0},
        {"btnEdit07", false, 0, 0},
        {"btnEdit-1", false, 0, 0},
        {"btnEdit+1", false, 0, 0},
        {"btnEdit", false, 0, 0},
        {"btnedit1", false, 0, 0},
        {"btnAdd", false, 0, 0},
    };
    for (const Case& c : cases) {
        int kind = -1;
        int32_t app = 0;
        EXPECT_EQ(ParseRowButtonName(c.name, kind, app), c.valid) << c.name;
        if (!c.valid) continue;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(app, c.app) << c.name;
        // An accepted name must come back character for character from the kind and number it was
        // read into.
        EXPECT_EQ(RowButtonName(kind, app), c.name);
    }
}
