#include "game/effects/PlantSway.h"

#include "pzui/ImageGrid.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Matrix2x3f.h"
#include "pzui/Utilities.h"
#include "tests/pzui/ImageMapFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace imagemaptest;

namespace {

const double kPi = 3.14159265358979323846;

struct Vertex {
    float x;
    float y;
};

// Drawn over "fish_b": 32 x 16, plain green, no crop, scale 1.
class PlantSwayTest : public ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        ASSERT_NE(nullptr, loadFish());
    }

    // A 2 x 2-cell plant whose waves are cos(v pi) across and cos(u pi) up and down at phase
    // pi / 2, so every sine lands on 1, 0 or -1.
    static void configure(PlantSway& sway, double anchor)
    {
        sway.setImage("fish_b");
        sway.setGridSize(2, 2);
        sway.setParameters(1.0, 0.5, kPi, 1.0, 0.25, kPi);
        sway.setAnchor(anchor);
        sway.createGrid();
    }

    static std::vector<Vertex> vertices(const PlantSway& sway)
    {
        std::vector<Vertex> all;
        const ImageGrid* grid = sway.getGrid();
        if (!grid)
            return all;
        for (int row = 0; row <= grid->getRows(); ++row) {
            for (int column = 0; column <= grid->getColumns(); ++column) {
                Vertex vertex{};
                grid->getVertexOffset(column, row, vertex.x, vertex.y);
                all.push_back(vertex);
            }
        }
        return all;
    }
};

TEST_F(PlantSwayTest, TopRowSwaysFullyAndRowsFromTheAnchorDownStayOnTheGrid)
{
    struct Case {
        double anchor;
        std::vector<Vertex> expected; // row by row, left to right
    };
    const Case cases[] = {
        // Top at full weight, middle at half, root still.
        {0.0, {{0, -4}, {16, -8}, {32, -12}, {-16, 2}, {0, 0}, {16, -2}, {-16, 8}, {0, 8}, {16, 8}}},
        // Anchored halfway up: the top at half weight, the middle and the root still.
        {0.5, {{-8, -6}, {8, -8}, {24, -10}, {-16, 0}, {0, 0}, {16, 0}, {-16, 8}, {0, 8}, {16, 8}}},
    };
    for (const Case& test : cases) {
        PlantSway sway;
        configure(sway, test.anchor);
        ASSERT_NE(nullptr, sway.getGrid());
        sway.setPhase(kPi / 2);
        sway.deform(0.0);
        const std::vector<Vertex> got = vertices(sway);
        ASSERT_EQ(test.expected.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(test.expected[k].x, got[k].x, 1e-4) << "anchor " << test.anchor << " vertex " << k;
            EXPECT_NEAR(test.expected[k].y, got[k].y, 1e-4) << "anchor " << test.anchor << " vertex " << k;
        }
    }
}

TEST_F(PlantSwayTest, UpdateAdvancesThePhaseByAJitteredThirdOfTheStep)
{
    seedRandomDraw(7);
    PlantSway sway;
    configure(sway, 0.0);
    for (int step = 0; step < 50; ++step) {
        const double before = sway.getPhase();
        sway.update(0.016);
        EXPECT_GE(sway.getPhase() - before, 0.9 * 0.016 * 0.3 - 1e-12);
        EXPECT_LE(sway.getPhase() - before, 1.1 * 0.016 * 0.3 + 1e-12);
    }
}

TEST_F(PlantSwayTest, CopiesOwnAGridSwayedFromARandomPhase)
{
    seedRandomDraw(11);
    PlantSway prototype;
    configure(prototype, 0.0);
    const ImageGrid* prototypeGrid = prototype.getGrid();
    prototype.createGrid();
    EXPECT_EQ(prototypeGrid, prototype.getGrid()) << "the grid is built once";

    PlantSway first(prototype);
    PlantSway second(prototype);
    for (const PlantSway* copy : {&first, &second}) {
        ASSERT_NE(nullptr, copy->getGrid());
        EXPECT_NE(prototypeGrid, copy->getGrid());
        EXPECT_EQ(3, copy->getColumns());
        EXPECT_EQ(3, copy->getRows());
        EXPECT_GE(copy->getPhase(), 0.0);
        EXPECT_LE(copy->getPhase(), 100.0 + 0.3 * 1.1);
        // Swayed once already: the root lies on the regular grid, not folded at the origin.
        const std::vector<Vertex> got = vertices(*copy);
        EXPECT_FLOAT_EQ(-16.0f, got[6].x);
        EXPECT_FLOAT_EQ(8.0f, got[6].y);
        EXPECT_FLOAT_EQ(16.0f, got[8].x);
    }
    EXPECT_NE(first.getPhase(), second.getPhase());

    // The copy's grid is its own: releasing the prototype's leaves it drawable.
    prototype.releaseGrid();
    EXPECT_EQ(nullptr, prototype.getGrid());
    EXPECT_NE(nullptr, first.getGrid());

    PlantSway unbuilt;
    unbuilt.setImage("fish_b");
    unbuilt.setGridSize(2, 2);
    const PlantSway unbuiltCopy(unbuilt);
    EXPECT_EQ(nullptr, unbuiltCopy.getGrid());
}

TEST_F(PlantSwayTest, PlantsThatCannotSwayGetNoGridAndSayWhy)
{
    struct Case {
        const char* cell;
        int columns;
        int rows;
        const char* logged;
    };
    const Case cases[] = {
        {"fish_b", 0, 3, "grid of 0 x 3 cells"},
        {"fish_b", 4, 0, "grid of 4 x 0 cells"},
        {"seaweed9", 2, 2, "no image cell 'seaweed9'"},
    };
    for (const Case& test : cases) {
        LogCapture log;
        PlantSway sway;
        sway.setImage(test.cell);
        sway.setGridSize(test.columns, test.rows);
        sway.createGrid();
        EXPECT_EQ(nullptr, sway.getGrid()) << test.logged;
        EXPECT_EQ(1, log.count(test.logged)) << test.logged;
        int x = 0;
        int y = 0;
        EXPECT_FALSE(sway.measureExtent(x, y, x, y));
        sway.update(0.016);
        sway.draw(Matrix2x3f(Matrix2x3(1, 0, 100, 0, 1, 80)), 1.0f);
        EXPECT_EQ(kBlack, pixel(100, 80));
    }
}

TEST_F(PlantSwayTest, CountsOneUseOfItsPicture)
{
    std::map<ImageMapCellRef*, int> counts;
    PlantSway none;
    none.countNeededImage(counts);
    EXPECT_TRUE(counts.empty());

    PlantSway sway;
    configure(sway, 0.0);
    ImageMapCellRef* picture = ImageMaps::getInstance()->findCell("fish_b");
    counts[picture] = 2;
    sway.countNeededImage(counts);
    EXPECT_EQ(3, counts[picture]);
    EXPECT_EQ(picture, sway.getImage());
}

TEST_F(PlantSwayTest, DrawsThePictureOverTheSwayedGrid)
{
    PlantSway sway;
    configure(sway, 0.0);
    // At phase pi / 2 the top row starts at the picture's centre: the top-left corner sits at
    // (100, 76), and the top edge climbs to the right.
    sway.setPhase(kPi / 2);
    sway.deform(0.0);
    sway.draw(Matrix2x3f(Matrix2x3(1, 0, 100, 0, 1, 80)), 1.0f);
    EXPECT_EQ(kGreen, pixel(102, 77));
    EXPECT_EQ(kBlack, pixel(92, 74)) << "left of the leaning top";
    EXPECT_EQ(kGreen, pixel(86, 86)) << "the root spans the picture's width";
    EXPECT_EQ(kBlack, pixel(120, 87));
}

TEST_F(PlantSwayTest, ExtentCoversTheWholeSwing)
{
    struct Case {
        double xAmplitude;
        int minX;
        int maxX;
    };
    // Still, the picture's own 32 x 16 box; swinging half its width, half a width more each way;
    // swinging a hundred widths, as far as the measuring picture reaches.
    const Case cases[] = {{0.0, -16, 15}, {0.5, -32, 31}, {100.0, -1024, 1023}};
    for (const Case& test : cases) {
        PlantSway sway;
        sway.setImage("fish_b");
        sway.setGridSize(1, 1);
        sway.setParameters(10.0, test.xAmplitude, 0.0, 13.1, 0.0, 0.0);
        sway.createGrid();
        sway.setPhase(42.0);
        int minX = 0;
        int minY = 0;
        int maxX = 0;
        int maxY = 0;
        ASSERT_TRUE(sway.measureExtent(minX, minY, maxX, maxY));
        EXPECT_NEAR(test.minX, minX, 1);
        EXPECT_NEAR(test.maxX, maxX, 1);
        EXPECT_NEAR(-8, minY, 1);
        EXPECT_NEAR(7, maxY, 1);
        EXPECT_EQ(42.0, sway.getPhase());
    }

    // Nothing ever covered (the sheet is gone): the still picture's rectangle stands in.
    PlantSway unseen;
    configure(unseen, 0.0);
    ImageMaps::getInstance()->getMap("fish")->unload();
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    ASSERT_TRUE(unseen.measureExtent(minX, minY, maxX, maxY));
    EXPECT_EQ(-16, minX);
    EXPECT_EQ(-8, minY);
    EXPECT_EQ(16, maxX);
    EXPECT_EQ(8, maxY);
}

} // namespace
