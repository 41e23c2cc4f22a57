#include "tests/pzui/ImageMapFixture.h"

#include "pzui/Colour.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Matrix2x3.h"

using namespace imagemaptest;

namespace {

// "fish_a" is 32 x 16 (red then blue, 16 pixels each) at (4, 4) inside a 48 x 24 image.
class ImageMapDrawTest : public ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        m_fish = loadFish();
        ASSERT_NE(nullptr, m_fish);
        ASSERT_TRUE(m_fish->isLoaded());
        ImageMaps::getInstance()->findCell("fish_a")->select();
    }

    // The colours along one row from x1 to x2 (exclusive), sampled every 4 pixels from x1 + 2.
    std::vector<uint32_t> row(int y, int x1, int x2) const
    {
        std::vector<uint32_t> colours;
        for (int x = x1 + 2; x < x2; x += 4)
            colours.push_back(pixel(x, y));
        return colours;
    }

    static std::vector<uint32_t> repeat(uint32_t colour, int count)
    {
        return std::vector<uint32_t>(static_cast<size_t>(count), colour);
    }

    ImageMap* m_fish = nullptr;
};

} // namespace

TEST_F(ImageMapDrawTest, PivotDrawsPlaceTheUncroppedImage)
{
    struct Case {
        const char* name;
        void (*draw)(ImageMap&);
        int redLeft;    // where the red columns start
        int redColumns; // how many
        int blueLeft;   // where the 16 blue columns start
        int top;        // the 16 rows start here
    };
    const Case cases[] = {
        // The image centre (24, 12), not the rectangle's centre, lands on (100, 80).
        {"centred", [](ImageMap& m) { m.drawCellCentred(100, 80, 0, 1, 1, false, false); }, 80, 16, 96, 72},
        // The stored rectangle's corner sits at the crop offset from the image's corner.
        {"top left", [](ImageMap& m) { m.drawCellTopLeft(50, 30, 0, 1, 1, false, false); }, 54, 16, 70, 34},
        // Mirrored inside the uncropped image: the crop margin of 4 moves to the other side.
        {"centred flipped", [](ImageMap& m) { m.drawCellCentred(100, 80, 0, 1, 1, true, false); }, 104, 16, 88,
         72},
        // Half a turn about the rectangle's top-left corner.
        {"turned about a pivot",
         [](ImageMap& m) { m.drawCellAtPivot(100, 80, 4, 4, 180, 1, 1, false, false); }, 84, 16, 68, 64},
        // Trims cut the source but keep every image point where it was.
        {"part", [](ImageMap& m) { m.drawCellPart(100, 80, 24, 12, 0, 1, 1, false, false, 8, 0, 0, 0); }, 88, 8,
         96, 72},
        {"part with no trim",
         [](ImageMap& m) { m.drawCellPart(100, 80, 24, 12, 0, 1, 1, false, false, 0, 0, 0, 0); }, 80, 16, 96, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen.clear(0, 0, 0);
        c.draw(*m_fish);
        const int left = std::min(c.redLeft, c.blueLeft);
        const int right = std::max(c.redLeft + c.redColumns, c.blueLeft + 16);
        EXPECT_EQ(kBlack, pixel(left - 2, c.top + 8));
        EXPECT_EQ(kBlack, pixel(right + 2, c.top + 8));
        EXPECT_EQ(kBlack, pixel(left + 4, c.top - 2));
        EXPECT_EQ(kBlack, pixel(left + 4, c.top + 18));
        EXPECT_EQ(repeat(kRed, c.redColumns / 4), row(c.top + 8, c.redLeft, c.redLeft + c.redColumns));
        EXPECT_EQ(repeat(kBlue, 4), row(c.top + 8, c.blueLeft, c.blueLeft + 16));
    }

    m_screen.clear(0, 0, 0);
    m_fish->drawCellPart(100, 80, 24, 12, 0, 1, 1, false, false, 20, 0, 20, 0);
    EXPECT_EQ(repeat(kBlack, 50), row(80, 0, 200)) << "trims wider than the cell leave nothing";
}

TEST_F(ImageMapDrawTest, ZoomAndSeparateZoomsScaleAboutThePivot)
{
    m_fish->drawCellCentredXY(100, 80, 0, 2, 0.5f, 1, false, false);
    // Image centre on (100, 80): the rectangle starts (24 - 4) x 2 = 40 left of it.
    EXPECT_EQ(repeat(kRed, 8), row(80, 60, 92));
    EXPECT_EQ(repeat(kBlue, 8), row(80, 92, 124));
    EXPECT_EQ(kBlack, pixel(57, 80));
    EXPECT_EQ(kBlack, pixel(127, 80));
    EXPECT_EQ(kRed, pixel(70, 77));
    EXPECT_EQ(kBlack, pixel(70, 70)) << "vertically halved: rows 76 to 84 only";
}

TEST_F(ImageMapDrawTest, ClippedDrawsCutTheSourceToTheClipRectangle)
{
    // Unclipped, drawCellClipped at (40, 40) puts the stored rectangle at (44, 44)-(76, 60).
    m_fish->drawCellClipped(40, 40, false, false);
    EXPECT_EQ(repeat(kRed, 4), row(50, 44, 60));
    EXPECT_EQ(repeat(kBlue, 4), row(50, 60, 76));

    // Overlapping the clip's left edge by 5 columns: only the 5 rightmost (blue) columns remain.
    m_screen.clear(0, 0, 0);
    m_fish->setClip(true, 71, 0, 200, 160);
    m_fish->drawCellClipped(40, 40, false, false);
    EXPECT_EQ(kBlack, pixel(69, 50));
    EXPECT_EQ(kBlue, pixel(72, 50));
    EXPECT_EQ(kBlue, pixel(75, 50));
    EXPECT_EQ(kBlack, pixel(77, 50));

    // Wholly outside the clip rectangle: nothing at all.
    m_screen.clear(0, 0, 0);
    m_fish->setClip(true, 100, 100, 150, 150);
    m_fish->drawCellClipped(40, 40, false, false);
    m_fish->drawCellClippedFx(40, 40, 0, 1, 1, false, false);
    EXPECT_EQ(repeat(kBlack, 8), row(50, 40, 72));

    // Far beyond a 16-bit coordinate (65536 + 40) the cell must not wrap back onto (40, 40).
    m_screen.clear(0, 0, 0);
    m_fish->setClip(false, 0, 0, 0, 0);
    m_fish->drawCellClipped(65536 + 40, 40, false, false);
    m_fish->drawCellClippedFx(40, 65536 + 40, 0, 1, 1, false, false);
    EXPECT_EQ(repeat(kBlack, 8), row(50, 40, 72));

    // The bottom edge cuts rows; the Fx form draws the same cut.
    m_screen.clear(0, 0, 0);
    m_fish->setClip(true, 0, 0, 200, 52);
    m_fish->drawCellClippedFx(40, 40, 0, 1, 1, false, false);
    EXPECT_EQ(kRed, pixel(48, 46));
    EXPECT_EQ(kRed, pixel(48, 50));
    EXPECT_EQ(kBlack, pixel(48, 54));
}

TEST_F(ImageMapDrawTest, StretchedQuadAndMatrixDrawsPlaceTheCell)
{
    m_fish->drawCellStretched(10, 10, 74, 26, 1, false, false);
    EXPECT_EQ(repeat(kRed, 8), row(18, 10, 42));
    EXPECT_EQ(repeat(kBlue, 8), row(18, 42, 74));

    m_screen.clear(0, 0, 0);
    m_fish->drawCellQuad(10, 10, 42, 10, 42, 26, 10, 26);
    EXPECT_EQ(kRed, pixel(14, 18));
    EXPECT_EQ(kBlue, pixel(38, 18));

    // A matrix places the uncropped image's centre: the same spot as drawCellCentred.
    m_screen.clear(0, 0, 0);
    m_fish->drawCellWithMatrix(Matrix2x3(1, 0, 100, 0, 1, 80));
    EXPECT_EQ(repeat(kRed, 4), row(80, 80, 96));
    EXPECT_EQ(repeat(kBlue, 4), row(80, 96, 112));
    EXPECT_EQ(kBlack, pixel(78, 80));

    m_screen.clear(0, 0, 0);
    const Colour white(1, 1, 1, 1);
    m_fish->drawCellWithMatrixColours(Matrix2x3(1, 0, 100, 0, 1, 80), 0.0f, white, white, white, white);
    EXPECT_EQ(kBlack, pixel(88, 80)) << "alpha 0 draws nothing";
}

TEST_F(ImageMapDrawTest, ColourTintsAndNothingDrawsFromAHiddenOrUnselectedMap)
{
    m_fish->setColour(1, 1, 1, 0.5f);
    m_fish->drawCellCentred(100, 80, 0, 1, 1, false, false);
    const uint32_t half = pixel(88, 80);
    EXPECT_NEAR(0x80, static_cast<int>((half >> 16) & 0xFF), 2);
    m_fish->resetColour();

    struct Case {
        const char* name;
        void (*prepare)(ImageMap&);
    };
    const Case cases[] = {
        {"hidden", [](ImageMap& m) { m.setHidden(true); }},
        {"no cell", [](ImageMap& m) { m.setCurrentCell(-1); }},
        {"cell past the end", [](ImageMap& m) { m.setCurrentCell(3); }},
        {"unloaded", [](ImageMap& m) { m.freePicture(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen.clear(0, 0, 0);
        c.prepare(*m_fish);
        m_fish->drawCellCentred(100, 80, 0, 1, 1, false, false);
        m_fish->drawCellClipped(40, 40, false, false);
        m_fish->drawCellStretched(10, 10, 74, 26, 1, false, false);
        EXPECT_EQ(repeat(kBlack, 50), row(80, 0, 200));
        EXPECT_EQ(repeat(kBlack, 50), row(50, 0, 200));
        EXPECT_EQ(repeat(kBlack, 50), row(18, 0, 200));
        m_fish->setHidden(false);
        m_fish->load();
        m_fish->getPicture()->setTextureQuality(false);
        m_fish->setCurrentCell(0);
    }

    m_screen.clear(0, 0, 0);
    ImageMapCellRef* placeholder = ImageMaps::getInstance()->findCell("0null");
    ASSERT_NE(nullptr, placeholder);
    placeholder->select();
    placeholder->getImageMap()->drawCellTopLeft(0, 0, 0, 1, 1, false, false);
    EXPECT_EQ(kBlack, pixel(5, 5));
}

TEST_F(ImageMapDrawTest, OpaqueBoundsMeasureTheVisiblePixels)
{
    // "fish_c": the white square covers (8, 8)-(24, 24) of the 32 x 32 cell.
    ImageMaps::getInstance()->findCell("fish_c")->select();
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    m_fish->getCellOpaqueBounds(minX, minY, maxX, maxY);
    EXPECT_NEAR(8, minX, 1);
    EXPECT_NEAR(8, minY, 1);
    EXPECT_NEAR(23, maxX, 1);
    EXPECT_NEAR(23, maxY, 1);

    // Nothing drawn: the starting corners, carried back from the target's centre.
    m_fish->setCurrentCell(-1);
    m_fish->getCellOpaqueBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(1000000 - 2048, minX);
    EXPECT_EQ(1000000 - 2048, minY);
    EXPECT_EQ(-1000000 - 2048, maxX);
    EXPECT_EQ(-1000000 - 2048, maxY);
}

TEST_F(ImageMapDrawTest, TheOpaqueOutlineHoldsTheCentresOfTheVisiblePixels)
{
    // The cells in sheet order: fish_a (fully opaque 32 x 16), fish_b (the same), fish_c (the
    // 16 x 16 white square at (8, 8) of its 32 x 32 rectangle), as centres of pixels.
    const struct {
        int cell;
        double left, top, right, bottom;
    } cases[] = {{0, 0.5, 0.5, 31.5, 15.5}, {2, 8.5, 8.5, 23.5, 23.5}};
    for (const auto& c : cases) {
        std::vector<Vector2> outline;
        ASSERT_TRUE(m_fish->getCellOpaqueOutline(c.cell, outline)) << c.cell;
        ASSERT_EQ(outline.size(), 4u) << c.cell;
        double box[4] = {1e9, 1e9, -1e9, -1e9};
        for (const Vector2& point : outline) {
            box[0] = std::min(box[0], point.x);
            box[1] = std::min(box[1], point.y);
            box[2] = std::max(box[2], point.x);
            box[3] = std::max(box[3], point.y);
        }
        // Within the software renderer's rounding of where it samples.
        EXPECT_NEAR(box[0], c.left, 1.0) << c.cell;
        EXPECT_NEAR(box[1], c.top, 1.0) << c.cell;
        EXPECT_NEAR(box[2], c.right, 1.0) << c.cell;
        EXPECT_NEAR(box[3], c.bottom, 1.0) << c.cell;
    }
    std::vector<Vector2> untouched{Vector2(1, 2)};
    EXPECT_FALSE(m_fish->getCellOpaqueOutline(7, untouched));
    EXPECT_EQ(untouched.size(), 1u);

    // A cell with no visible pixel has an empty outline; without a picture there is none to read.
    m_fish->addCell(32, 0, 40, 8, 0, 0, 8, 8, 1.0);
    std::vector<Vector2> clear{Vector2(1, 2)};
    ASSERT_TRUE(m_fish->getCellOpaqueOutline(3, clear));
    EXPECT_TRUE(clear.empty());
    m_fish->freePicture();
    EXPECT_FALSE(m_fish->getCellOpaqueOutline(2, clear));
}
