/*
 * Checks where a tooltip puts its box for pointer positions in the open and near the screen's
 * edges, and how its text and visibility change when it is shown and hidden. The expected
 * positions are worked out from the box size, which is read once the text has been set.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "pzui/Tooltip.h"

namespace {

using guitest::GuiFixture;
using PZUI::Tooltip;

class TooltipTest : public GuiFixture {};

TEST_F(TooltipTest, TheBoxStaysOnTheScreenBelowOrAboveThePointer)
{
    Tooltip tooltip;
    tooltip.show(0, 0, "Bite!");
    const int boxWidth = tooltip.getBoxWidth();
    const int boxHeight = tooltip.getBoxHeight();
    ASSERT_GT(boxWidth, 6) << "the text plus an inset of 3 on either side";
    ASSERT_GT(boxHeight, 2);

    struct Case {
        std::string name;
        int x;
        int y;
        int left;
        int top;
    };
    // The usual top is the pointer's y plus 35. At y 590 that would be 625, too low, so the box
    // ends 6 above the pointer instead. The last row lands exactly on the bottom margin of 5,
    // which still counts as fitting.
    const Case cases[] = {
        {"where the pointer is, 35 below it", 300, 100, 300, 135},
        {"pushed right of the left margin", -20, 100, 5, 135},
        {"pulled left of the right margin", kScreenWidth - 5 - boxWidth + 20, 100,
         kScreenWidth - 5 - boxWidth, 135},
        {"above the pointer near the bottom", 300, 590, 300, 590 - boxHeight - 6},
        {"just fitting below", 300, kScreenHeight - 5 - boxHeight - 35, 300, kScreenHeight - 5 - boxHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tooltip.place(c.x, c.y);
        EXPECT_EQ(tooltip.getLeft(), c.left);
        EXPECT_EQ(tooltip.getTop(), c.top);
    }
}

TEST_F(TooltipTest, ShowingTakesTheTextAndHidingKeepsIt)
{
    Tooltip tooltip;
    EXPECT_FALSE(tooltip.isVisible());
    EXPECT_EQ(tooltip.getText(), "None");
    tooltip.show(10, 10, "Gold medal: 1:05");
    EXPECT_TRUE(tooltip.isVisible());
    EXPECT_EQ(tooltip.getText(), "Gold medal: 1:05");
    tooltip.hide();
    EXPECT_FALSE(tooltip.isVisible());
    EXPECT_EQ(tooltip.getText(), "Gold medal: 1:05");
}

} // namespace
