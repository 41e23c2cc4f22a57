/*
 * Checks ImageGrid, which draws a picture cell over a grid of movable vertices: the order of its
 * triangle strip, drawing after vertices move, copying, and bad or late input. SetUp loads the
 * fish map and gives the shared grid the cell "fish_a". A test builds the grid, sets vertex
 * offsets, calls updateVertices and then draws through a matrix that moves everything by (50, 50).
 */
#include "tests/pzui/ImageMapFixture.h"

#include "pzui/ImageGrid.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Matrix2x3.h"

#include <utility>

using namespace imagemaptest;

namespace {

class ImageGridTest : public ImageMapDrawFixture {
protected:
    void SetUp() override
    {
        ImageMapDrawFixture::SetUp();
        ImageMap* fish = loadFish();
        ASSERT_NE(nullptr, fish);
        ASSERT_TRUE(fish->isLoaded());
        m_grid.setPicture(ImageMaps::getInstance()->findCell("fish_a"));
    }

    // Spreads the grid evenly over a w x h rectangle at the origin.
    void spread(ImageGrid& grid, float width, float height)
    {
        // The bounds are inclusive because a grid of n columns has n + 1 vertices across, and
        // likewise for rows.
        for (int row = 0; row <= grid.getRows(); ++row)
            for (int column = 0; column <= grid.getColumns(); ++column)
                grid.setVertexOffset(column, row, width * column / grid.getColumns(),
                                     height * row / grid.getRows());
        grid.updateVertices();
    }

    // Lists the strip as (column, row) pairs in drawing order, so a test can compare it with a
    // written-out list.
    std::vector<std::pair<int, int>> strip(const ImageGrid& grid) const
    {
        std::vector<std::pair<int, int>> vertices;
        for (int k = 0; k < grid.getStripVertexCount(); ++k) {
            int column = 0;
            int row = 0;
            grid.stripVertexToGrid(k, column, row);
            vertices.emplace_back(column, row);
        }
        return vertices;
    }

    ImageGrid m_grid;
};

} // namespace

TEST_F(ImageGridTest, StripSnakesAcrossTheGridRowByRow)
{
    m_grid.build(1, 1);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}), strip(m_grid));

    m_grid.build(2, 2);
    // The first row runs right and the second runs back left, with 2 x 3 = 6 vertices each.
    // Repeating (2, 1) at the turn gives triangles of no area, which join the rows into one strip.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1},
                                                {2, 1}, {2, 2}, {1, 1}, {1, 2}, {0, 1}, {0, 2}}),
              strip(m_grid));
}

TEST_F(ImageGridTest, DrawsTheCellOverTheMovedVertices)
{
    // "fish_a" (32 x 16, red then blue) on a 2 x 1 grid: the middle column splits red from blue.
    m_grid.build(2, 1);
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kBlack, pixel(60, 58)) << "every vertex still lies at the origin";

    spread(m_grid, 32, 16);
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    // Moved by 50, red covers 50 to 66 and blue 66 to 82, so 90 lies outside.
    EXPECT_EQ(kRed, pixel(54, 58));
    EXPECT_EQ(kBlue, pixel(78, 58));
    EXPECT_EQ(kBlack, pixel(90, 58));

    // Dragging the right edge out to x = 80 stretches the blue half to 64 pixels.
    m_screen.clear(0, 0, 0);
    m_grid.setVertexOffset(2, 0, 80, 0);
    m_grid.setVertexOffset(2, 1, 80, 16);
    m_grid.updateVertices();
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kRed, pixel(54, 58));
    // The blue half now runs from 66 to 130, so 120 is blue and 134 is past the edge.
    EXPECT_EQ(kBlue, pixel(120, 58));
    EXPECT_EQ(kBlack, pixel(134, 58));

    m_screen.clear(255, 255, 255);
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 0.5f);
    EXPECT_NEAR(0x80, static_cast<int>((pixel(120, 58) >> 16) & 0xFF), 2) << "half-transparent blue on white";
}

TEST_F(ImageGridTest, CopiesBuildAFreshGridAndEmptyGridsDrawNothing)
{
    m_grid.build(3, 2);
    spread(m_grid, 32, 16);
    // The copy takes over the picture and the grid size, but its vertices start at the origin
    // again until they are spread.
    ImageGrid copy(m_grid);
    EXPECT_EQ(3, copy.getColumns());
    EXPECT_EQ(2, copy.getRows());
    copy.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kBlack, pixel(54, 58)) << "positions are not copied";
    spread(copy, 32, 16);
    copy.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kRed, pixel(54, 58));

    const std::pair<int, int> badSizes[] = {{0, 1}, {1, 0}, {-2, 3}};
    for (const auto& size : badSizes) {
        // A zero or negative size leaves a grid without vertices, on which setting, updating and
        // drawing must do nothing.
        ImageGrid grid;
        grid.setPicture(ImageMaps::getInstance()->findCell("fish_a"));
        grid.build(size.first, size.second);
        EXPECT_EQ(0, grid.getStripVertexCount());
        grid.setVertexOffset(0, 0, 10, 10);
        grid.updateVertices();
        grid.draw(Matrix2x3(), 1.0f);
    }

    ImageGrid noPicture;
    noPicture.setPicture(nullptr);
    noPicture.build(1, 1);
    // Vertex (5, 5) lies outside a 1 x 1 grid and must be ignored.
    noPicture.setVertexOffset(5, 5, 1, 1);
    noPicture.draw(Matrix2x3(), 1.0f);
}

TEST_F(ImageGridTest, AGridBuiltBeforeItsMapLoadsIsTexturedOnceThePictureArrives)
{
    ImageMap* fish = ImageMaps::getInstance()->getMap("fish");
    // Unloading before build means the grid is made while the picture is absent.
    fish->unload();
    m_grid.build(2, 1);
    spread(m_grid, 32, 16);
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kBlack, pixel(54, 58)) << "nothing to draw without the picture";

    fish->load();
    fish->getPicture()->setTextureQuality(false);
    // The grid is neither rebuilt nor spread again, so this draw has to pick up the loaded picture
    // while keeping the vertex positions.
    m_grid.draw(Matrix2x3(1, 0, 50, 0, 1, 50), 1.0f);
    EXPECT_EQ(kRed, pixel(54, 58));
    EXPECT_EQ(kBlue, pixel(78, 58));
}
