/*
 * Checks the drifting motes, the layer that manages them and the region that confines them.
 * Regions and mote positions are relative to the view centre, so a camera move shifts the motes
 * the other way and wraps those that leave the region. A layer fixes its number of motes when
 * built, keeps them in an active and a free group, and revives the free ones at the next update.
 * It draws around the centre passed to the last update, so update has to come before draw.
 */
#include "game/effects/MoteLayer.h"

#include "game/effects/Mote.h"
#include "game/effects/WaterEffectBounds.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"
#include "tests/game/effects/WaterEffectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using watereffectstest::WaterEffectsFixture;

namespace {

TEST(WaterEffectBoundsTest, TheRegionFollowsTheViewButStaysInsideTheArea)
{
    struct Case {
        const char* what;
        double areaRight, areaBottom;
        double centreX, centreY;
        double left, top, right, bottom;
    };
    // Areas start at (0, 0); the view span is 1000 x 600.
    const Case cases[] = {
        {"inside: the span's own box", 4000, 2000, 2000, 1000, -500, -300, 500, 300},
        {"past the top left: pushed in", 4000, 2000, 100, 100, -100, -100, 900, 500},
        {"past the bottom right: pushed in", 4000, 2000, 3900, 1950, -900, -550, 100, 50},
        {"narrower and lower than the span: the area", 300, 200, 150, 100, -150, -100, 150, 100},
        {"view far right of a narrow area: still the area", 300, 200, 5000, 100, -5000, -100, -4700, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The top left corner is left at its default, which is the (0, 0) the cases count from.
        WaterEffectBounds b;
        b.bottomRight.set(c.areaRight, c.areaBottom);
        b.viewSpanWidth = 1000;
        b.viewSpanHeight = 600;
        const WaterEffectBounds::Region r = b.regionAround(c.centreX, c.centreY);
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.top, c.top);
        EXPECT_DOUBLE_EQ(r.right, c.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.bottom);
    }
}

TEST(WaterEffectBoundsTest, WrappingMovesByWholeRegionWidths)
{
    struct Case {
        double value, low, high, expected;
    };
    // The width is 200, so -1050 moves by five widths to -50 and 990 to -10. Both edges count as
    // inside. A range without width has nothing to wrap by and must return the value, not divide
    // by zero.
    const Case cases[] = {
        {0, -100, 100, 0},       {-100, -100, 100, -100}, {100, -100, 100, 100}, // inside and on the edges
        {-150, -100, 100, 50},   {130, -100, 100, -70},                          // one width
        {-1050, -100, 100, -50}, {990, -100, 100, -10},                          // a jump of several widths
        {500, 10, 10, 500},                                                      // an empty range keeps it
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WaterEffectBounds::wrapInto(c.value, c.low, c.high), c.expected) << c.value;
}

TEST(MoteTest, AMoteMovesAgainstTheCameraByItsParallaxAndWrapsBackIntoTheRegion)
{
    seedRandomDraw(11);
    struct Case {
        double parallax;
        double deltaX, deltaY;
        double expectedX, expectedY;
    };
    // Starting at (0, 0) in a region of +-500 units; drift adds at most 0.003 x parallax per step.
    const Case cases[] = {
        {1.0, 300, -100, -300, 100},  // keeps its world place
        {0.5, 300, -100, -150, 50},   // drifts along with the camera
        {2.0, 300, -100, 400, 200},   // -600 wraps round to 400
        {1.0, 5300, 0, -300, 0},      // a jump of five region widths still ends inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parallax);
        Mote mote;
        mote.parallaxX = mote.parallaxY = c.parallax;
        // Age 2 of 5 keeps the mote well clear of dying during the step.
        mote.lifetime = 5.0f;
        mote.age = 2.0f;
        // Unlike a light ray, a mote is given the camera's move itself and not the new centre. The
        // fade line at -1000 lies above the whole region.
        mote.update(Vector2(c.deltaX, c.deltaY), Vector2(-500, -500), Vector2(500, 500), -1000.0, 0.01);
        EXPECT_FALSE(mote.dead);
        EXPECT_NEAR(mote.position.x, c.expectedX, 0.01);
        EXPECT_NEAR(mote.position.y, c.expectedY, 0.01);
        EXPECT_LE(std::abs(mote.velocity.x), 0.3);
    }
}

TEST(MoteTest, FadesInOverItsFirstSecondOutOverItsLastAndBelowTheFadeLine)
{
    struct Case {
        const char* what;
        float age, lifetime;
        double y, fadeLine;
        float alpha;
    };
    // baseAlpha 0.8; fade depth 100; ages before the step of 0.01.
    const Case cases[] = {
        {"young", 0.49f, 5.0f, 500, 0, 0.5f * 0.8f},
        {"grown", 2.99f, 5.0f, 500, 0, 0.8f},
        {"old", 4.74f, 5.0f, 500, 0, 0.25f * 0.8f},
        {"above the fade line", 2.99f, 5.0f, -20, 0, 0.0f},
        {"halfway down the fade", 2.99f, 5.0f, 50, 0, 0.5f * 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mote mote;
        mote.baseAlpha = 0.8f;
        mote.age = c.age;
        mote.lifetime = c.lifetime;
        // The camera does not move in this test, so y stays practically where it is put and
        // decides the fade by depth.
        mote.position.set(0, c.y);
        mote.update(Vector2(), Vector2(-1000, -1000), Vector2(1000, 1000), c.fadeLine, 1.0 / 100.0);
        EXPECT_NEAR(mote.alpha, c.alpha, 0.002);
    }

    // Age equal to the lifetime is still alive; the step after that it dies.
    Mote mote;
    mote.lifetime = 0.01f;
    // The region of +-1 and the fade line play no part here; what counts is that the age passes
    // the lifetime at the second step and not at the first.
    mote.update(Vector2(), Vector2(-1, -1), Vector2(1, 1), 0.0, 0.01);
    EXPECT_FALSE(mote.dead);
    mote.update(Vector2(), Vector2(-1, -1), Vector2(1, 1), 0.0, 0.01);
    EXPECT_TRUE(mote.dead);
}

class MoteLayerTest : public WaterEffectsFixture {};

TEST_F(MoteLayerTest, CountsAreFixedAtConstructionByRegionAndDetail)
{
    // Kinds run from 0 to 2; the numbers on either side give null.
    EXPECT_EQ(MoteLayer::createKind(-1, bounds(0, 0, 100, 100, 100, 100), 1.0), nullptr);
    EXPECT_EQ(MoteLayer::createKind(3, bounds(0, 0, 100, 100, 100, 100), 1.0), nullptr);

    struct Case {
        const char* what;
        int kind;
        double areaWidth, areaHeight;
        bool highDetail;
        int count;
        float sizeFactor; // for a mote size of 2
    };
    // A view span of 2000 x 2000: the area decides the region.
    const Case cases[] = {
        {"kind 0, 10 x 10 cells", 0, 1500, 1500, true, 100, 1.5f},
        {"kind 0, detail off", 0, 1500, 1500, false, 34, 2.25f},
        {"kind 0, one row of 10", 0, 1500, 150, true, 10, 1.5f},
        {"ten become four", 0, 1500, 150, false, 4, 2.25f},
        {"kind 1, partial cells round up", 1, 500, 300, true, 4, 2.0f},
        {"kind 2, smaller than a cell", 2, 50, 50, true, 1, 4.0f},
        {"kind 2, smaller than a cell, detail off", 2, 50, 50, false, 1, 6.0f},
        {"an empty area", 1, 0, 500, true, 0, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer reads the detail while it is built, so this has to come first.
        setDetail(c.highDetail);
        auto layer = MoteLayer::createKind(c.kind, bounds(0, 0, c.areaWidth, c.areaHeight, 2000, 2000), 2.0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getMoteCount(), c.count);
        EXPECT_EQ(layer->getFreeCount(), c.count) << "all start free";
        EXPECT_FLOAT_EQ(layer->getSizeFactor(), c.sizeFactor);
    }
}

TEST_F(MoteLayerTest, EveryMoteStaysInTheRegionAroundAMovingViewAndTheDeadComeBackNextUpdate)
{
    seedRandomDraw(5);
    const WaterEffectBounds area = bounds(-3000, 0, 3000, 4000, 1200, 900);
    auto layer = MoteLayer::createKind(1, area, 1.0);
    ASSERT_NE(layer, nullptr);
    const int total = layer->getMoteCount();
    // With too few motes, the limit of a quarter of them dead at once would say little.
    ASSERT_GT(total, 10);
    const double line = 0.0; // kind 1 fades in from 20 units below it

    double cx = 0.0, cy = 800.0;
    layer->update(cx, cy, line, true);
    // Adds up the motes found waiting before each update. A sum above the total means that, on
    // average, each mote has died and been revived more than once.
    int respawnedAtSomeUpdate = 0;
    // 12 seconds: every mote dies and comes back at least once; the camera wanders, with one jump
    // far wider than the region.
    for (int step = 0; step < 1200; ++step) {
        const int freeBefore = layer->getFreeCount();
        respawnedAtSomeUpdate += freeBefore;
        // The jump takes the centre to 600 x 3 + 4000 = 5800, beyond the area's right edge at
        // 3000. The region is then held at 1800 to 3000 in the world, which is -4000 to -2800 seen
        // from the view.
        cx += step == 600 ? 4000.0 : 3.0;
        cy += (step % 400 < 200) ? 1.5 : -1.5;
        layer->update(cx, cy, line, false);
        ASSERT_EQ(layer->getMoteCount(), total);
        // The dead of the last update are alive again; only this update's dead wait.
        ASSERT_LT(layer->getFreeCount(), total / 4 + 1) << step;

        // Taken from the centre after its move, the same one the layer was just given; the region
        // of the step before would not fit.
        const WaterEffectBounds::Region region = area.regionAround(cx, cy);
        const double fadeLine = line + 20.0 - cy;
        for (int i = 0; i < layer->getActiveCount(); ++i) {
            const Mote& mote = layer->getActiveMote(i);
            ASSERT_GE(mote.position.x, region.left) << step;
            ASSERT_LE(mote.position.x, region.right) << step;
            ASSERT_GE(mote.position.y, region.top) << step;
            ASSERT_LE(mote.position.y, region.bottom) << step;
            if (mote.position.y <= fadeLine) {
                ASSERT_EQ(mote.alpha, 0.0f) << "invisible above the fade line";
            }
        }
    }
    EXPECT_GT(respawnedAtSomeUpdate, total);
    EXPECT_EQ(layer->getCentre(), Vector2(cx, cy));
}

TEST_F(MoteLayerTest, AMoteIsDrawnCentredOnItsPlaceScaledWithTheView)
{
    ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("particle1");
    ASSERT_NE(cell, nullptr);
    struct Case {
        double scale;
        int x, y;     // the expected centre on screen
        int halfSize; // of the drawn square
    };
    // The view scale acts on place and size alike: (50, 40) becomes (100, 80), and half of the 16
    // units becomes 16 pixels.
    const Case cases[] = {{1.0, 50, 40, 8}, {2.0, 100, 80, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        m_screen.clear(0, 0, 0);
        Mote mote;
        mote.position.set(50, 40);
        mote.size = 16.0f;
        mote.alpha = 1.0f;
        Matrix2x3 view;
        view.scale(c.scale);
        mote.draw(cell, view, 1.0f, 1.0f);
        EXPECT_EQ(pixel(c.x, c.y), imagemaptest::kWhite);
        // The samples keep 2 pixels away from the edge on either side, so rounding at the border
        // does not matter.
        EXPECT_EQ(pixel(c.x + c.halfSize - 2, c.y), imagemaptest::kWhite);
        EXPECT_EQ(pixel(c.x + c.halfSize + 2, c.y), imagemaptest::kBlack);
        EXPECT_EQ(pixel(c.x, c.y - c.halfSize - 2), imagemaptest::kBlack);
    }

    m_screen.clear(0, 0, 0);
    Mote hidden;
    hidden.position.set(50, 40);
    hidden.size = 16.0f;
    hidden.alpha = 0.0f; // above the fade line
    hidden.draw(cell, Matrix2x3(), 1.0f, 1.0f);
    EXPECT_EQ(pixel(50, 40), imagemaptest::kBlack);
}

TEST_F(MoteLayerTest, TheLayerDrawsItsMotesAroundTheViewCentreItLastSaw)
{
    // The mote's place is random; the seed makes the sampled pixels the same in each run.
    seedRandomDraw(3);
    // A region smaller than one cell: one mote, drawn at full strength and size.
    auto layer = std::make_unique<MoteLayer>(bounds(1000, 500, 1100, 600, 2000, 2000), 150.0, 1.0, 1.0, 1.0f, 1.0f,
                                             0.0, 100.0);
    ASSERT_EQ(layer->getMoteCount(), 1);
    // 150 steps are 1.5 s, long enough to finish the fade-in. The centre does not move, so the
    // mote just drifts.
    for (int step = 0; step < 150; ++step) // past the first second's fade-in
        layer->update(1050, 550, 0.0, false);
    ASSERT_EQ(layer->getActiveCount(), 1);
    // The reference points into the layer, and no update follows, so the mote stays the same
    // through both draws.
    const Mote& mote = layer->getActiveMote(0);
    ASSERT_GT(mote.alpha, 0.6f);

    // The view puts the centre (1050, 550) at screen (100, 80).
    Matrix2x3 view;
    view.translate(100 - 1050, 80 - 550);
    layer->draw(view, 1.0);
    // The mote's position is relative to the centre, which the view puts at (100, 80). The region
    // reaches 50 units to each side, so the mote lies between x 50 and 150 and y 30 and 130, and
    // the samples 12 pixels away still fall on the screen.
    const int x = static_cast<int>(std::floor(100 + mote.position.x));
    const int y = static_cast<int>(std::floor(80 + mote.position.y));
    EXPECT_TRUE(lit(pixel(x, y))) << x << ", " << y;
    EXPECT_FALSE(lit(pixel(x + 12, y)));
    EXPECT_FALSE(lit(pixel(x, y - 12)));

    m_screen.clear(0, 0, 0);
    layer->draw(view, 0.0);
    EXPECT_FALSE(lit(pixel(x, y))) << "a pass drawn at alpha 0 shows nothing";
}

} // namespace
