/*
 * Draws PZUI::Graphic with a red 8 x 6 cell and reads pixels back to check when it draws, which
 * size it takes and how it stretches. SetUp looks the cell up by name and keeps its map and index,
 * which the tests pass to setImage.
 */
#include "tests/pzui/WidgetDrawFixture.h"

#include <gtest/gtest.h>

#include "pzui/Graphic.h"
#include "pzui/ImageMapCellRef.h"

namespace {

using PZUI::Graphic;
using namespace widgettest;

// Counts its draws.
class DrawCounter : public PZUI::Window {
public:
    void drawAfterChildren() override { ++draws; }
    int draws = 0;
};

class GraphicTest : public WidgetDrawFixture {
protected:
    void SetUp() override
    {
        WidgetDrawFixture::SetUp();
        writeSheet({{"red_block", 8, 6, kRed}});
        ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("red_block");
        ASSERT_NE(cell, nullptr);
        map = cell->getImageMap();
        index = cell->getCellIndex();
    }

    ImageMap* map = nullptr;
    int index = 0;
};

TEST_F(GraphicTest, WithoutAPictureNothingIsDrawnNotEvenTheChildren)
{
    Graphic graphic;
    DrawCounter child;
    graphic.addChild(&child);
    stepTree(graphic);
    graphic.draw();
    EXPECT_EQ(child.draws, 0);
    graphic.setImage(map, index);
    graphic.draw();
    EXPECT_EQ(child.draws, 1);
    // The child is destroyed before the graphic, so it is detached while both still exist.
    graphic.removeChild(&child);
}

TEST_F(GraphicTest, ItTakesThePicturesSizeUntilASizeIsSet)
{
    Graphic graphic;
    graphic.setImage(map, index);
    EXPECT_EQ(graphic.getWidth(), 8);
    EXPECT_EQ(graphic.getHeight(), 6);
    EXPECT_TRUE(graphic.isAutoSize());
    guitest::place(graphic, 10, 10, 8, 6);
    stepTree(graphic);
    graphic.draw();
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(17, 15), kRed);
    // The picture starts at 10 and is 8 wide, so column 17 is its last and 18 is already outside.
    EXPECT_EQ(pixel(18, 10), kBlack);

    clearScreen();
    graphic.setSize(40, 30);
    stepTree(graphic);
    EXPECT_EQ(graphic.getWidth(), 40) << "an explicit size stays";
    graphic.draw();
    EXPECT_EQ(pixel(49, 39), kRed) << "stretched over the window";
    EXPECT_EQ(pixel(50, 40), kBlack);
}

} // namespace
