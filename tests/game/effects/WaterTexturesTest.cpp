/*
 * Checks how the shared water textures are loaded, looked up by climate, sampled at their edges
 * and recreated. Each test first writes picture files into the graphics folder and only then asks
 * for the instance, because the maps load as the instance is made. The results are read from the
 * maps' state and from pixels drawn to the headless screen. TearDown deletes the instance, so the
 * next test loads its own files.
 */
#include "game/effects/WaterTextures.h"

#include "pzui/ImageMap.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace imagemaptest;

namespace {

class WaterTexturesTest : public ImageMapDrawFixture {
protected:
    void TearDown() override
    {
        // The textures belong to the window, which outlives this.
        WaterTextures::deleteInstance();
        // The base comes last because the textures have to go while the window they belong to
        // still exists.
        ImageMapDrawFixture::TearDown();
    }

    void writePicture(const std::string& name, int width, int height, uint32_t argb) const
    {
        Picture picture(width, height);
        picture.fill(0, 0, width, height, argb);
        picture.writePng(m_graphics.file(name + ".png"));
    }
};

TEST_F(WaterTexturesTest, EachClimateGetsItsOwnTileAndEveryMapIsLoadedWithOneWholeCell)
{
    // The four sizes all differ, so a climate given the wrong picture shows up in the cell's width
    // and height as well as in the name.
    writePicture("tilewatertrop", 16, 8, kGreen);
    writePicture("tilewatertemp", 32, 16, kBlue);
    writePicture("tilewaterarct", 8, 32, kRed);
    writePicture("white", 4, 4, kWhite);

    WaterTextures* textures = WaterTextures::getInstance();
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(WaterTextures::getInstance(), textures) << "one instance for every caller";

    struct Case {
        ImageMap* map;
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {textures->getTileImage(0), "tilewatertrop", 16, 8},
        {textures->getTileImage(1), "tilewatertemp", 32, 16},
        {textures->getTileImage(2), "tilewaterarct", 8, 32},
        {textures->getWhiteImage(), "white", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.map, nullptr);
        EXPECT_EQ(c.map->getName(), c.name);
        EXPECT_TRUE(c.map->isLoaded()) << "loaded at once, not by need";
        ASSERT_EQ(c.map->getCellCount(), 1);
        EXPECT_EQ(c.map->getCurrentCell(), 0);
        // The cell covers the picture: a cell added before its picture is known would be -1 x -1.
        EXPECT_EQ(c.map->getCellWidth(), c.width);
        EXPECT_EQ(c.map->getCellHeight(), c.height);
    }

    // Only climates 0 to 2 have a tile. The values just outside both ends, and one far outside,
    // give null instead of a neighbouring tile.
    for (int climate : {-1, 3, 1000})
        EXPECT_EQ(textures->getTileImage(climate), nullptr) << climate;

    // The picture of a climate draws what its file holds.
    ImageMap* arctic = textures->getTileImage(2);
    // Drawn at (10, 10), the 8 x 32 tile covers x 10 to 17 and y 10 to 41. The pixel at x = 13 is
    // therefore inside it, while x = 30 still shows the background.
    arctic->drawCellTopLeft(10.0f, 10.0f, 0.0f, 1.0f, 1.0f, false, false);
    EXPECT_EQ(pixel(13, 20), kRed);
    EXPECT_EQ(pixel(30, 20), kBlack);
}

TEST_F(WaterTexturesTest, TheTilesRepeatBeyondTheirEdgesAndWhiteDoesNot)
{
    for (const char* name : {"tilewatertrop", "tilewatertemp", "tilewaterarct", "white"}) {
        Picture picture(8, 8);
        // Green on the left and blue on the right make the two edges differ. With a single colour,
        // repeating and clamping would look the same.
        picture.fill(0, 0, 4, 8, kGreen);
        picture.fill(4, 0, 8, 8, kBlue);
        picture.writePng(m_graphics.file(std::string(name) + ".png"));
    }
    WaterTextures* textures = WaterTextures::getInstance();
    struct Case {
        ImageMap* map;
        bool repeats;
    };
    const Case cases[] = {{textures->getTileImage(0), true}, {textures->getTileImage(2), true},
                          {textures->getWhiteImage(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map->getName());
        // Each case draws over the same quad, so the screen is cleared to keep one case's pixels
        // from passing for the next one's.
        m_screen.clear(0, 0, 0);
        // Nearest sampling keeps green and blue from blending where they meet, so exact colours
        // can be compared.
        c.map->getPicture()->setTextureQuality(false);
        // Twice the picture's width across a quad 32 pixels wide: two greens and two blues when it
        // repeats, one green and three blues of its clamped edge when not.
        c.map->drawCellMatrixF(0, 0, 16, 8, 1, 0, 0, 0, 1, 0, 10, 10, 42, 10, 42, 26, 10, 26, 1, 1, 1, 1);
        // Two screen pixels show one texel, counted from x = 10. Pixel 14 reads texel 2 (green)
        // and 22 reads texel 6 (blue). Pixel 30 reads texel 10, which wraps to 2 (green) or clamps
        // to 7 (blue). Pixel 38 reads texel 14, blue either way, so only pixel 30 tells the two
        // modes apart.
        EXPECT_EQ(pixel(14, 18), kGreen);
        EXPECT_EQ(pixel(22, 18), kBlue);
        EXPECT_EQ(pixel(30, 18), c.repeats ? kGreen : kBlue);
        EXPECT_EQ(pixel(38, 18), kBlue);
    }
}

TEST_F(WaterTexturesTest, AMissingPictureLeavesOnlyItsOwnMapUnloadedAndDeletingAllowsAFreshStart)
{
    // Climates 1 and 2 get no file on purpose. Their maps still exist and can be asked for, but
    // stay unloaded.
    writePicture("tilewatertrop", 8, 8, kGreen);
    writePicture("white", 4, 4, kWhite);

    {
        LogCapture log;
        WaterTextures* textures = WaterTextures::getInstance();
        EXPECT_TRUE(textures->getTileImage(0)->isLoaded());
        EXPECT_FALSE(textures->getTileImage(1)->isLoaded());
        EXPECT_FALSE(textures->getTileImage(2)->isLoaded());
        EXPECT_TRUE(textures->getWhiteImage()->isLoaded());
        // Nothing to draw, and nothing drawn, from an unloaded map.
        textures->getTileImage(1)->drawCellTopLeft(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, false, false);
        EXPECT_EQ(pixel(0, 0), kBlack);
    }

    WaterTextures::deleteInstance();
    EXPECT_FALSE(WaterTextures::hasInstance());
    WaterTextures::deleteInstance(); // twice is harmless

    // Written between the deletion and the next getInstance, since the new instance looks for its
    // files while it is being made.
    writePicture("tilewatertemp", 8, 8, kBlue);
    WaterTextures* again = WaterTextures::getInstance();
    EXPECT_TRUE(WaterTextures::hasInstance());
    EXPECT_TRUE(again->getTileImage(1)->isLoaded()) << "a new instance loads again";
}

} // namespace
