/*
 * Draws shapes into a 320 x 240 window cleared to white, then reads pixels back and checks their
 * colour, count or distance from a point. Shapes are given in screen pixels when no view is passed
 * and in world units when one is. Each test clears the screen between steps, because the checks
 * treat any pixel that is not white as drawn. The last tests cover the queue of delayed shapes and
 * the physics debug drawer, which adds its own scale before the view's.
 */
#include "pzui/Shapes.h"

#include "pzui/Colour.h"
#include "pzui/DebugDraw.h"
#include "pzui/DebugLog.h"
#include "pzui/Paths.h"
#include "pzui/Vector2.h"
#include "pzui/ViewMapping.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Pixels carry red, green and blue in the low 24 bits, from high to low. The top byte is left out
// of the comparisons by these masks.
int red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int blue(uint32_t pixel) { return pixel & 0xFF; }
bool isWhite(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_screen.isOpen());
        m_shapes = Shapes::getInstance();
        m_screen.clear(255, 255, 255);
    }

    // Runs before the fixture's members are destroyed, so the singletons go while the window and
    // the user folder still exist.
    void TearDown() override
    {
        Shapes::deleteInstance();
        DebugLog::deleteInstance();
        Paths::deleteInstance();
    }

    uint32_t at(int x, int y) const { return m_screen.pixelAt(x, y); }

    // The pixels that are not white, with their distance from a point.
    std::vector<double> markedDistancesFrom(double cx, double cy) const
    {
        // Distances are taken from pixel centres, hence the 0.5: pixel (100, 100) is about 0.71
        // from the point (100, 100). The pixels are read once, row by row, so the index is y *
        // width + x.
        std::vector<double> distances;
        const std::vector<uint32_t> pixels = m_screen.readPixels();
        for (int y = 0; y < m_screen.height(); ++y) {
            for (int x = 0; x < m_screen.width(); ++x) {
                if (!isWhite(pixels[static_cast<size_t>(y * m_screen.width() + x)]))
                    distances.push_back(std::hypot(x + 0.5 - cx, y + 0.5 - cy));
            }
        }
        return distances;
    }

    // The count does not depend on the point, so any point will do.
    int markedPixels() const { return static_cast<int>(markedDistancesFrom(0, 0).size()); }

    // World units twice the size of pixels, world (0, 0) at pixel (10, 20).
    PZUI::ViewMapping zoomedView(int width = 320, int height = 240) const
    {
        PZUI::ViewMapping view;
        view.setScreenRect(0, 0, width, height);
        // The offsets are subtracted after scaling, so pixel x = 2 * world x + 10 and pixel y = 2
        // * world y + 20. World (50, 50) is pixel (110, 120).
        view.setScaleAndOffset(2.0, 2.0, -10.0, -20.0);
        return view;
    }

    testsupport::UserFolder m_userFolder;
    testsupport::HeadlessWindow m_screen{320, 240};
    Shapes* m_shapes = nullptr;
};

TEST_F(ShapesTest, RectanglesAndLinesLandOnTheirPixels)
{
    // The four numbers are two corners, not a corner and a size: this covers x 10..30 and y
    // 10..20, so (29, 19) is inside and (15, 25) is below it.
    m_shapes->fillRect(nullptr, 10, 10, 30, 20, 1, 0, 0, 1);
    m_shapes->drawRect(nullptr, 50, 50, 100, 80, 0, 0, 1, 1);
    m_shapes->drawLine(nullptr, 150, 10, 250, 10, 0, 1, 0, 1);

    struct Case {
        int x;
        int y;
        uint32_t rgb;
    };
    // For the outline the cases take the middle of each of the four edges, and (75, 65) inside it,
    // which must stay white.
    const Case cases[] = {
        {15, 15, 0xFF0000}, {29, 19, 0xFF0000}, {35, 15, 0xFFFFFF}, {15, 25, 0xFFFFFF},
        {75, 50, 0x0000FF}, {75, 80, 0x0000FF}, {50, 65, 0x0000FF}, {100, 65, 0x0000FF},
        {75, 65, 0xFFFFFF}, {200, 10, 0x00FF00}, {200, 12, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y) & 0xFFFFFF, c.rgb) << c.x << ", " << c.y;

    // The screens pass their window, or a null window: screen pixels either way.
    const PZUI::Window* window = nullptr;
    // Without this clear the marks of the first calls would satisfy the checks below.
    m_screen.clear(255, 255, 255);
    m_shapes->fillRect(window, 10, 10, 30, 20, 1, 0, 0, 1);
    m_shapes->drawLine(window, 150, 10, 250, 10, 0, 1, 0, 1);
    EXPECT_EQ(at(15, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(at(200, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(ShapesTest, AFrameFillsOnlyTheBandBetweenItsRectangles)
{
    m_shapes->fillFrame(nullptr, 0, 0, 200, 200, 50, 60, 150, 140, 0, 0, 0, 1);
    EXPECT_EQ(red(at(10, 100)), 0) << "left";
    EXPECT_EQ(red(at(190, 100)), 0) << "right";
    EXPECT_EQ(red(at(100, 30)), 0) << "top";
    EXPECT_EQ(red(at(100, 170)), 0) << "bottom";
    EXPECT_EQ(red(at(100, 100)), 255) << "inside";
    EXPECT_EQ(red(at(250, 100)), 255) << "outside";
    // The exact count catches gaps in the band as well as spill outside it: 40000 - 8000 = 32000
    // pixels.
    EXPECT_EQ(markedPixels(), 200 * 200 - 100 * 80);

    m_screen.clear(255, 255, 255);
    m_shapes->fillFrame(nullptr, 20, 20, 200, 200, 20, 20, 200, 200, 0, 0, 0, 1);
    EXPECT_EQ(markedPixels(), 0) << "an inner rectangle equal to the outer leaves no band";
}

TEST_F(ShapesTest, CirclesOutlineOrFillTheirDisc)
{
    m_shapes->drawCircle(nullptr, 100, 100, 40, 0, 0, 0, 1);
    std::vector<double> distances = markedDistancesFrom(100, 100);
    // The circumference is about 251 pixels, so more than 200 marks mean that the outline is not
    // broken into a few pieces.
    EXPECT_GT(distances.size(), 200u);
    for (double d : distances) {
        EXPECT_GT(d, 37.0);
        EXPECT_LT(d, 42.0);
    }

    // Off a whole-pixel centre the disc still reaches no further than its radius.
    m_screen.clear(255, 255, 255);
    m_shapes->fillCircle(nullptr, 200.6, 120.3, 20, 0, 0, 0, 1);
    // Measured from the given centre rounded to whole pixels. The disc's area is about 1257
    // pixels, and the margin of 80 allows for how its edge falls on the pixel grid.
    distances = markedDistancesFrom(201.0, 120.0);
    EXPECT_NEAR(static_cast<double>(distances.size()), 3.14159 * 20 * 20, 80.0);
    for (double d : distances)
        EXPECT_LT(d, 22.5);
    EXPECT_EQ(red(at(201, 120)), 0);

    m_screen.clear(255, 255, 255);
    // A zero or negative radius must draw nothing, not even a dot at the centre.
    m_shapes->fillCircle(nullptr, 50.5, 50.5, 0, 0, 0, 0, 1);
    m_shapes->fillCircle(nullptr, 50.5, 50.5, -10, 0, 0, 0, 1);
    EXPECT_EQ(markedPixels(), 0);
}

TEST_F(ShapesTest, PolygonsNeedThreePointsAndCloseTheirOutline)
{
    // Two points could still make a line, but neither the filled nor the outlined call draws it.
    const std::vector<Vector2> two = {{10, 10}, {100, 100}};
    m_shapes->fillPolygon(nullptr, two, 0, 0, 0, 1);
    m_shapes->drawPolygon(nullptr, two, 0, 0, 0, 1);
    EXPECT_EQ(markedPixels(), 0);

    const std::vector<Vector2> square = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
    // The fan starts at (20, 20), and the diagonal to (120, 120) splits the square. (110, 30) lies
    // above that diagonal in the first triangle and (30, 110) below it in the second.
    m_shapes->fillPolygon(nullptr, square, 1, 0, 0, 1);
    EXPECT_EQ(at(30, 110) & 0xFFFFFF, 0xFF0000u) << "second triangle of the fan";
    EXPECT_EQ(at(110, 30) & 0xFFFFFF, 0xFF0000u) << "first triangle of the fan";
    EXPECT_TRUE(isWhite(at(130, 70)));

    m_screen.clear(255, 255, 255);
    // The list does not repeat its first point. The edge from (20, 120) back to (20, 20) has to be
    // added by the call, and (20, 70) lies on it.
    m_shapes->drawPolygon(nullptr, square, 0, 0, 1, 1);
    EXPECT_EQ(at(20, 70) & 0xFFFFFF, 0x0000FFu) << "the closing edge";
    EXPECT_EQ(at(70, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(isWhite(at(70, 70)));

    m_screen.clear(255, 255, 255);
    // The slanted side runs along x + y = 320, so (210, 30) with 240 is inside and (290, 110) with
    // 400 is outside.
    m_shapes->fillTriangle(nullptr, Vector2(200, 20), Vector2(300, 20), Vector2(200, 120), 0, 0, 0, 1);
    EXPECT_EQ(red(at(210, 30)), 0);
    EXPECT_EQ(red(at(290, 110)), 255);
}

TEST_F(ShapesTest, QuadsTakeTheirColours)
{
    m_shapes->fillQuad(nullptr, Vector2(10, 10), Vector2(60, 10), Vector2(60, 60), Vector2(10, 60),
                       0, 1, 0, 1);
    EXPECT_EQ(at(35, 35) & 0xFFFFFF, 0x00FF00u);

    const Colour white(1.0f, 1.0f, 1.0f);
    const Colour black(0.0f, 0.0f, 0.0f);
    // Colours blend between corners. A pixel or so from the black corner of a quad 100 wide, red
    // has risen by only a few steps of 255, and near the white corner it is almost full.
    m_shapes->fillQuadColours(nullptr, Vector2(100, 10), Vector2(200, 10), Vector2(200, 110),
                              Vector2(100, 110), black, white, white, white);
    EXPECT_LT(red(at(101, 11)), 20) << "the first colour at the first corner";
    EXPECT_GT(red(at(198, 11)), 235);
}

TEST_F(ShapesTest, AViewMapsWorldUnitsToPixels)
{
    PZUI::ViewMapping view = zoomedView();
    // World 0..10 becomes x 10..30 and y 20..40, so the two inner samples sit two pixels inside
    // opposite corners and the outer ones two pixels beyond the sides.
    m_shapes->fillRect(&view, 0, 0, 10, 10, 0, 0, 0, 1);
    EXPECT_EQ(red(at(12, 22)), 0);
    EXPECT_EQ(red(at(28, 38)), 0);
    EXPECT_EQ(red(at(32, 22)), 255);
    EXPECT_EQ(red(at(8, 22)), 255);

    m_screen.clear(255, 255, 255);
    m_shapes->fillCircle(&view, 50, 50, 10, 0, 0, 0, 1);
    const std::vector<double> distances = markedDistancesFrom(110, 120);
    EXPECT_NEAR(static_cast<double>(distances.size()), 3.14159 * 20 * 20, 80.0)
        << "the radius follows the horizontal scale";

    m_screen.clear(255, 255, 255);
    // The corners land on (10, 20), (30, 20) and (30, 40), so the two samples are the middles of
    // the first two edges.
    m_shapes->drawPolygon(&view, {{0, 0}, {10, 0}, {10, 10}}, 0, 0, 0, 1);
    EXPECT_EQ(red(at(20, 20)), 0);
    EXPECT_EQ(red(at(30, 30)), 0);
}

TEST_F(ShapesTest, AViewSkipsCirclesWhollyOutsideIt)
{
    // The view covers the screen's left 100 x 100 pixels.
    PZUI::ViewMapping view = zoomedView(100, 100);
    struct Case {
        double worldX;
        double worldY;
        bool drawn;
    };
    // Radius 10 world units: 20 pixels.
    const Case cases[] = {
        {60, 20, false},  // x - r = 110 > 100
        {50, 20, true},   // x - r = 90
        {20, 55, false},  // y - r = 110 > 100
        {-20, 20, false}, // x + r = -10 < 0
        {-14, 20, true},  // x + r = 2
        {20, -30, false}, // y + r = -60 < 0
    };
    // At (60, 20) and (20, 55) the circle would lie well inside the 320 x 240 window, so a blank
    // screen there shows that the view's rectangle decided and not the window's edge.
    for (const Case& c : cases) {
        m_screen.clear(255, 255, 255);
        m_shapes->drawCircle(&view, c.worldX, c.worldY, 10, 0, 0, 0, 1);
        EXPECT_EQ(markedPixels() > 0, c.drawn) << c.worldX << ", " << c.worldY;
    }
}

TEST_F(ShapesTest, QueuedShapesAreDrawnEachTimeUntilCleared)
{
    PZUI::ViewMapping view = zoomedView();
    // The first argument says whether the numbers are world units. With false the shape ignores
    // the view given later; with true the circle at (50, 50) with radius 5 lands on pixel (110,
    // 120) with radius 10.
    m_shapes->drawLineDelayed(false, 10, 200, 300, 200, 0, 0, 0, 0.5);
    m_shapes->fillCircleDelayed(true, 50, 50, 5, 0, 0, 0, 1);
    m_shapes->drawCircleDelayed(false, 250, 100, 20, 0, 0, 0, 1);
    EXPECT_EQ(m_shapes->getDelayedShapeCount(), 3u);

    m_shapes->drawDelayedShapes(&view);
    EXPECT_NEAR(red(at(100, 200)), 128, 3) << "in screen pixels, not through the view";
    EXPECT_EQ(red(at(110, 120)), 0) << "through the view given at drawing time";
    EXPECT_TRUE(isWhite(at(50, 50)));
    EXPECT_EQ(red(at(250, 100)), 255) << "an outline leaves its centre";
    // The rim at x = 250 + 20 may fall a pixel to either side, so one mark among the three
    // neighbours is enough.
    EXPECT_FALSE(isWhite(at(270, 100)) && isWhite(at(269, 100)) && isWhite(at(271, 100)));

    // Half-transparent black halves what is there: 255 becomes about 128, and a second pass about
    // 64. The darker line proves that drawing does not empty the queue.
    m_shapes->drawDelayedShapes(&view);
    EXPECT_NEAR(red(at(100, 200)), 64, 3) << "drawn a second time";
    EXPECT_EQ(m_shapes->getDelayedShapeCount(), 3u);

    m_shapes->clearDelayedShapes();
    EXPECT_EQ(m_shapes->getDelayedShapeCount(), 0u);
    m_screen.clear(255, 255, 255);
    m_shapes->drawDelayedShapes(&view);
    EXPECT_EQ(markedPixels(), 0);

    // Shapes still queued at shutdown go with the singleton.
    m_shapes->drawLineDelayed(true, 0, 0, 1, 1, 0, 0, 0, 1);
    Shapes::deleteInstance();
    // The old pointer is dead after the delete, so the member has to be fetched again before use.
    m_shapes = Shapes::getInstance();
    EXPECT_EQ(m_shapes->getDelayedShapeCount(), 0u);
}

TEST_F(ShapesTest, ThePhysicsDebugDrawerScalesPhysicsUnitsToTheWorld)
{
    PZUI::ViewMapping view;
    view.setScreenRect(0, 0, 320, 240);
    // Scale 1 and offset 0 make world units equal to pixels, which leaves the physics scale as the
    // one factor under test.
    view.setScaleAndOffset(1.0, 1.0, 0.0, 0.0);
    PZUI::DebugDraw drawer;
    drawer.setView(&view);
    drawer.setPhysicsToWorldScale(1.0 / 0.03);
    const b2Color physicsRed(1.0f, 0.0f, 0.0f);

    // 0.03 physics units per world unit: the square spans world 30..90.
    const b2Vec2 square[] = {{0.9f, 0.9f}, {2.7f, 0.9f}, {2.7f, 2.7f}, {0.9f, 2.7f}};
    // Red at alpha 0.4 over white keeps 0.6 of the green: 255 * 0.6 = 153.
    drawer.DrawSolidPolygon(square, 4, physicsRed);
    const uint32_t inside = at(60, 60);
    EXPECT_NEAR(red(inside), 255, 3);
    EXPECT_NEAR(green(inside), 153, 3) << "filled at alpha 0.4";
    EXPECT_EQ(at(30, 60) & 0xFFFFFF, 0xFF0000u) << "outlined at alpha 1";
    EXPECT_TRUE(isWhite(at(100, 60)));

    m_screen.clear(255, 255, 255);
    // The centre becomes (6 / 0.03, 3 / 0.03) = (200, 100) and the radius 0.6 / 0.03 = 20, so the
    // rim is at x 220.
    drawer.DrawSolidCircle(b2Vec2(6.0f, 3.0f), 0.6f, b2Vec2(1.0f, 0.0f), physicsRed);
    EXPECT_NEAR(green(at(200, 100)), 128, 3) << "filled at alpha 0.5";
    EXPECT_EQ(at(220, 100) & 0xFFFFFF, 0xFF0000u) << "outlined at the radius";
    EXPECT_TRUE(isWhite(at(225, 100)));
    EXPECT_EQ(blue(at(215, 100)), green(at(215, 100))) << "the axis is not drawn";

    m_screen.clear(255, 255, 255);
    // If drawn, the segment would run from (0, 0) to (300, 233) and mark hundreds of pixels. The
    // bound of 4 leaves room for no more than a dot from the two-point polygon and the circle of
    // radius 0.
    drawer.DrawPolygon(square, 2, physicsRed);
    drawer.DrawSegment(b2Vec2(0, 0), b2Vec2(9, 7), physicsRed);
    drawer.DrawPoint(b2Vec2(3, 3), 5.0f, physicsRed);
    drawer.DrawTransform(b2Transform(b2Vec2(3, 3), b2Rot(0.0f)));
    drawer.DrawCircle(b2Vec2(0, 0), 0.0f, physicsRed);
    EXPECT_LE(markedPixels(), 4) << "segments, points and transforms draw nothing";
}

} // namespace
