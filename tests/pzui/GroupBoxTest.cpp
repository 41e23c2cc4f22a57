/*
 * Checks the layout of GroupBox and the drawing of both it and GraphicGroupBox by reading back
 * positions and pixels. Boxes are placed and stepped first, since content size and screen
 * positions are read after the update. Each cell of the graphic frame has a colour by its role, so
 * a pixel shows which part covers it.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include "pzui/GraphicGroupBox.h"
#include "pzui/GroupBox.h"

namespace {

using PZUI::GraphicGroupBox;
using PZUI::GroupBox;
using namespace widgettest;

class GroupBoxTest : public WidgetDrawFixture {};

TEST_F(GroupBoxTest, ChildrenGoIntoTheContentOnePixelInsideTheBorder)
{
    PZUI::Window root;
    root.setSize(320, 240);
    GroupBox box;
    root.addChild(&box);
    guitest::place(box, 20, 30, 200, 100);
    PZUI::Window child;
    box.addChild(&child);
    guitest::place(child, 5, 6, 10, 10);
    stepTree(root);
    EXPECT_EQ(child.getParent(), box.getContentWindow());
    // The box itself holds a single child, its content window; what is added to the box ends up
    // inside that.
    EXPECT_EQ(box.getChildren().size(), 1u);
    // One pixel of border on either side: 200 - 2 = 198 and 100 - 2 = 98.
    EXPECT_EQ(box.getContentWindow()->getWidth(), 198);
    EXPECT_EQ(box.getContentWindow()->getHeight(), 98);
    EXPECT_EQ(child.getScreenLeft(), 20 + 1 + 5);
    EXPECT_EQ(child.getScreenTop(), 30 + 1 + 6);
    // The child must be removed from the content window, which is its actual parent, and not from
    // the box.
    box.getContentWindow()->removeChild(&child);
    root.removeChild(&box);
}

TEST_F(GroupBoxTest, APlainBoxIsAnOutlineOverAClearFill)
{
    GroupBox box;
    guitest::place(box, 10, 10, 50, 40);
    stepTree(box);
    m_screen.clear(255, 255, 255);
    box.draw();
    // The outline in (0.3, 0.4, 0.5) from (10, 10) to (59, 49); the fill's alpha is 0.
    EXPECT_NEAR(redOf(pixel(30, 10)), 77, 1);
    EXPECT_NEAR(blueOf(pixel(10, 30)), 128, 1);
    EXPECT_EQ(pixel(30, 30), kWhite);
}

TEST_F(GroupBoxTest, AGraphicFrameHasCornersEdgesAndATiledFill)
{
    writeSheet({{"gui_groupbox_topleft", 6, 6, kRed},
                {"gui_groupbox_topright", 6, 6, kGreen},
                {"gui_groupbox_bottomright", 6, 6, kBlue},
                {"gui_groupbox_bottomleft", 6, 6, kYellow},
                {"gui_groupbox_top", 4, 3, kCyan},
                {"gui_groupbox_right", 3, 4, kCyan},
                {"gui_groupbox_bottom", 4, 3, kCyan},
                {"gui_groupbox_left", 3, 4, kCyan},
                {"gui_groupbox_fill", 7, 7, kMagenta}});
    GraphicGroupBox box(1);
    EXPECT_EQ(box.getInset(0), 10);
    // The box covers 20 to 80 across and 20 to 60 down. Between the corners 61 - 12 = 49 pixels
    // remain, no multiple of the 4-pixel edge cell, so the last tile cannot fit whole.
    guitest::place(box, 20, 20, 61, 41);
    stepTree(box);
    box.draw();
    EXPECT_EQ(pixel(20, 20), kRed);
    EXPECT_EQ(pixel(80, 20), kGreen);
    EXPECT_EQ(pixel(80, 60), kBlue);
    EXPECT_EQ(pixel(20, 60), kYellow);
    // Edges run between the corners; the one on the right ends at the right corner.
    EXPECT_EQ(pixel(26, 20), kCyan);
    EXPECT_EQ(pixel(74, 20), kCyan);
    // The top edge is 3 pixels high and covers rows 20 to 22; the gap down to the fill stays
    // empty.
    EXPECT_EQ(pixel(50, 23), kBlack);
    EXPECT_EQ(pixel(80, 40), kCyan);
    EXPECT_EQ(pixel(50, 60), kCyan);
    EXPECT_EQ(pixel(20, 40), kCyan);
    // The fill is cut to the insets: (30, 30)..(71, 51).
    EXPECT_EQ(pixel(30, 30), kMagenta);
    EXPECT_EQ(pixel(70, 50), kMagenta);
    EXPECT_EQ(pixel(71, 40), kBlack);
    EXPECT_EQ(pixel(50, 51), kBlack);
    EXPECT_EQ(pixel(29, 40), kBlack);
}

TEST_F(GroupBoxTest, TheFirstStyleFillsPlainly)
{
    GraphicGroupBox box(0);
    EXPECT_EQ(box.getInset(3), 14);
    // Without a fill cell the inside is painted in one colour.
    EXPECT_EQ(box.getCell(GraphicGroupBox::kFill), nullptr);
    guitest::place(box, 20, 20, 60, 60);
    stepTree(box);
    box.draw();
    EXPECT_EQ(redOf(pixel(50, 50)), 188);
    EXPECT_EQ(greenOf(pixel(50, 50)), 168);
    // An inset of 14 puts the first filled column at 20 + 14 = 34, so 33 is still black.
    EXPECT_EQ(pixel(33, 50), kBlack);
}

} // namespace
