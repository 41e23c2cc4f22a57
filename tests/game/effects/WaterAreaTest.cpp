/*
 * Checks how one water area keeps its moving strip of wave points and how far its drawn surface is
 * offset from the resting one. The strip is a ring of points 20 units apart: wave queries,
 * disturbances and followX work from the strip's left edge, while stepWaves works on storage
 * slots, so one test converts between the two through the ring start. Tests that need exact
 * numbers flatten the points first and then set their own. A second fixture builds views for
 * chosen camera heights to check the offset curve, and its last test blends that offset during a
 * transition.
 */
#include "game/effects/WaterArea.h"

#include "game/app/player/Options.h"
#include "game/world/Camera.h"
#include "game/world/ElementWater.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "pzui/Matrix2x3.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using worldtest::WorldFixture;

// Water between x = left and right whose resting surface lies at y = 0, 1000 deep.
ElementWater waterBetween(double left, double right)
{
    ElementWater water;
    water.setCentre(Vector2(0.0, 0.0));
    // Each corner is kept at its side of the other one, so both are set twice.
    water.setCorner2(Vector2(right, 1000.0));
    water.setCorner1(Vector2(left, 0.0));
    water.setCorner2(Vector2(right, 1000.0));
    return water;
}

class WaterAreaTest : public WorldFixture {
protected:
    // Replaces each point with a default one, height and velocity included. A new area may start
    // with heights anywhere from -20 to 20, so a test that expects exact values has to call this
    // first.
    static void flatten(WaterArea& area)
    {
        for (int k = 0; k < area.getPointCount(); ++k)
            area.getPoint(k) = WavePoint();
    }
};

TEST_F(WaterAreaTest, TheRingHoldsOnePointPerSegmentOfTheStripPlusOne)
{
    // The strip is as wide as the view, or as the area where that is narrower. At 20 units per
    // segment, 400 gives 20 segments and 21 points; 70 gives 3.5, which is rounded up to 4
    // segments and 5 points.
    const WaterArea wide(waterBetween(-10000.0, 10000.0), 400.0, 300.0);
    EXPECT_EQ(wide.getStripWidth(), 400.0);
    EXPECT_EQ(wide.getPointCount(), 21);
    const WaterArea narrow(waterBetween(0.0, 70.0), 400.0, 300.0);
    EXPECT_EQ(narrow.getStripWidth(), 70.0);
    EXPECT_EQ(narrow.getPointCount(), 5);
    for (int k = 0; k < wide.getPointCount(); ++k) {
        EXPECT_GE(wide.getPoint(k).height, -20.0f);
        EXPECT_LE(wide.getPoint(k).height, 20.0f);
    }
}

TEST_F(WaterAreaTest, WaveQueriesReadTheRestingSurfaceOutsideTheStripAndInItsFirstSegment)
{
    WaterArea area(waterBetween(-10000.0, 10000.0), 400.0, 300.0);
    flatten(area);
    // Point k gets height k + 1, so each height tells which point a query read, and a wrong index
    // shows up in the result.
    const int n = area.getPointCount();
    for (int k = 0; k < n; ++k)
        area.getPoint(k).height = static_cast<float>(k + 1);
    const double left = area.getStripLeftX();
    const double last = n;

    struct Case {
        double x;
        double waveDepth;  // at y = 0, without interpolation
        double surface;
    };
    // The index c is the whole number of segments between the strip's left edge and x. waveDepthAt
    // takes the height of point c alone, while surfaceHeightAt also blends towards the next one:
    // at left + 30, c is 1, so the depth is 0 - 2 = -2 and the surface lies halfway between 2 and
    // 3. With 21 points, the last segment blends 21 with point 0's 1 and gives 11.
    const Case cases[] = {
        {left - 1.0, 0.0, 0.0},
        {left + 10.0, 0.0, 0.0},                 // c = 0
        {left + 20.0, -2.0, 2.0},                // c = 1, exactly on the point
        {left + 30.0, -2.0, 2.5},                // halfway to point 2
        {left + 20.0 * (n - 1), -last, last},    // the last point
        {left + 20.0 * (n - 1) + 10.0, -last, (last + 1.0) / 2.0}, // with point 0 around the ring
        {left + 20.0 * n, 0.0, 0.0},             // c = n
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x - left);
        EXPECT_DOUBLE_EQ(area.waveDepthAt(c.x, 0.0), c.waveDepth);
        EXPECT_DOUBLE_EQ(area.surfaceHeightAt(c.x), c.surface);
        EXPECT_DOUBLE_EQ(area.surfaceDepthAt(c.x, 5.0), 5.0 - c.surface);
    }
}

TEST_F(WaterAreaTest, ADisturbancePushesItsPointAndTwoNeighboursEachSideInsideTheStrip)
{
    WaterArea area(waterBetween(-10000.0, 10000.0), 200.0, 300.0);
    const int n = area.getPointCount();
    ASSERT_EQ(n, 11);
    // The push fades by a factor of 0.9 per point of distance: 10 at the hit point, 9 beside it
    // and 8.1 two points away.
    const float a = 10.0f;
    const float near = a * 0.9f;
    const float far = near * 0.9f;
    struct Case {
        int b;
        std::vector<int> pushed; // logical points b-2..b+2 that move, in that order
    };
    // Neighbours beyond either end are dropped, not wrapped around the ring: b = 1 would reach
    // point -1 and b = n - 2 would reach point n. A hit on point 0 or past the last point moves
    // nothing at all.
    const Case cases[] = {
        {0, {}},
        {1, {0, 1, 2, 3}},
        {5, {3, 4, 5, 6, 7}},
        {n - 2, {n - 4, n - 3, n - 2, n - 1}},
        {n - 1, {n - 3, n - 2, n - 1}},
        {n, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        flatten(area);
        // The extra 5 units keep x inside segment b, so rounding cannot tip it into the segment
        // before.
        area.disturb(area.getStripLeftX() + 20.0 * c.b + 5.0, a);
        for (int k = 0; k < n; ++k) {
            float expected = 0.0f;
            for (int pushed : c.pushed) {
                if (pushed != k)
                    continue;
                const int distance = std::abs(k - c.b);
                expected = distance == 0 ? a : distance == 1 ? near : far;
            }
            EXPECT_FLOAT_EQ(area.getPoint(k).velocity, expected) << "point " << k;
        }
    }
}

TEST_F(WaterAreaTest, SpringsAndTheSpreadWorkInStorageOrderAndShareNoHeightAcrossTheRingSeam)
{
    WaterArea area(waterBetween(0.0, 60.0), 1000.0, 300.0);
    ASSERT_EQ(area.getPointCount(), 4);
    flatten(area);
    // Storage slot 0 raised by 4; a logical index reaches slot s at s - ringStart.
    const int start = area.getRingStart();
    // The index s - start is negative for slots before the ring start, so this relies on getPoint
    // wrapping in both directions.
    auto slot = [&](int s) -> WavePoint& { return area.getPoint(s - start); };
    slot(0).height = 4.0f;

    area.stepWaves();

    // By hand: the spring leaves the heights and gives slot 0 a velocity of -0.1; the spread adds
    // 0.2 to both neighbours' velocities (slot 3 across the seam) and takes 0.2 twice from slot 0;
    // the heights only move away from the seam: slot 1 gains 0.2, slot 0 loses 0.2, slot 3 gets
    // nothing.
    const float heights[] = {3.8f, 0.2f, 0.0f, 0.0f};
    // Slot 0 adds up to -0.1 - 0.2 - 0.2 = -0.5, one share for each neighbour, although its height
    // gives way only once, from 4 to 3.8.
    const float velocities[] = {-0.5f, 0.2f, 0.0f, 0.2f};
    for (int s = 0; s < 4; ++s) {
        EXPECT_FLOAT_EQ(slot(s).height, heights[s]) << "slot " << s;
        EXPECT_FLOAT_EQ(slot(s).velocity, velocities[s]) << "slot " << s;
    }
}

TEST_F(WaterAreaTest, TheStripFollowsInWholeSegmentsAndItsPointsKeepTheirPlaceInTheWorld)
{
    WaterArea area(waterBetween(-100000.0, 100000.0), 400.0, 300.0);
    const int n = area.getPointCount();
    const double firstLeft = area.getStripLeftX();
    // Mark the point at a world x that stays inside the strip.
    const double markedX = firstLeft + 20.0 * 15;
    area.getPoint(15).height = 123.0f;

    // The strip's left edge moves but the water must not: if it moves m segments to the right, the
    // marked point has to turn up at index 15 - m. Were the ring start not moved along, the waves
    // would slide with the camera.
    area.followX(95.0);
    const double moved = area.getStripLeftX() - firstLeft;
    EXPECT_NEAR(std::fmod(moved, 20.0), 0.0, 1e-9);
    // Moving in whole segments means the strip's centre can miss the requested x, but by no more
    // than one segment.
    EXPECT_NEAR(area.getStripLeftX() + area.getStripWidth() / 2.0, 95.0, 20.0);
    // The quotient is a whole number apart from rounding error, so it is rounded to the nearest; a
    // plain cast could land one point too low.
    const int k = static_cast<int>(std::lround((markedX - area.getStripLeftX()) / 20.0));
    EXPECT_FLOAT_EQ(area.getPoint(k).height, 123.0f);

    struct Jump {
        double x;
    };
    // Far wider than the strip, both ways: the ring start stays a valid slot.
    for (const Jump jump : {Jump{-55555.0}, Jump{77777.0}, Jump{-99000.0}, Jump{0.0}}) {
        SCOPED_TRACE(jump.x);
        area.followX(jump.x);
        // The first jump is about 2,780 segments to the left, many times around a ring of 21. In
        // C++ the remainder of a negative number is not positive, so leftward jumps are the ones
        // that could push the start below 0.
        EXPECT_GE(area.getRingStart(), 0);
        EXPECT_LT(area.getRingStart(), n);
        EXPECT_NEAR(area.getStripLeftX() + area.getStripWidth() / 2.0, jump.x, 20.0);
    }
}

TEST_F(WaterAreaTest, TheStripStaysInsideTheArea)
{
    WaterArea area(waterBetween(0.0, 1000.0), 400.0, 300.0);
    area.followX(5000.0);
    EXPECT_LE(area.getStripLeftX() + area.getStripWidth(), 1000.0);
    // At the right end the strip must not pass x = 1000, yet it has to come within one segment of
    // it. At the left end the edge may lie up to one segment on either side of 0.
    EXPECT_GT(area.getStripLeftX() + area.getStripWidth(), 1000.0 - 20.0);
    area.followX(-5000.0);
    EXPECT_GE(area.getStripLeftX(), -20.0);
    EXPECT_LT(area.getStripLeftX(), 20.0);
}

class SurfaceOffsetTest : public WaterAreaTest {
protected:
    // A view that looks at the height where u = (centre y - surface) x 0.1 - 20 takes that value.
    static Matrix2x3 viewAtU(double u)
    {
        // The matrix only shifts y, by its last value, so the view's centre shows y = halfHeight -
        // shift = (u + 20) x 10. For u = 0 that is 200, and 200 x 0.1 - 20 gives 0 again.
        const double halfHeight = Options::getInstance()->getViewHeight() / 2.0;
        return Matrix2x3(1.0, 0.0, 0.0, 0.0, 1.0, halfHeight - (u + 20.0) * 10.0);
    }

    static ElementWater perspectiveWater()
    {
        ElementWater water = waterBetween(-1000.0, 1000.0);
        // Surface tracking is what makes the offset follow the view height; without it the offset
        // is a constant -15, as the flat surface test shows.
        water.setSurfaceTracking(true);
        return water;
    }
};

TEST_F(SurfaceOffsetTest, TheOffsetFollowsItsSlopesUpAndDownAndLevelsOut)
{
    const WaterArea area(perspectiveWater(), 400.0, 300.0);
    struct Case {
        double u;
        double offset;
    };
    // Between 0 and 7 the offset rises by 1.3 per unit, so 3.5 gives 4.55; from 7 to 14 it gains
    // 11.2, or 1.6 per unit. Downwards it equals u as far as -20 and then flattens. The values at
    // 100 and -200 repeat those at 63 and -76, which shows the limits on both sides.
    const Case cases[] = {
        {0.0, 0.0},
        {3.5, 4.55},
        {7.0, 9.1},
        {14.0, 20.3},
        {63.0, 51.1},
        {100.0, 51.1},
        {-10.0, -10.0},
        {-20.0, -20.0},
        {-27.0, -25.6},
        {-76.0, -42.829968},
        {-200.0, -42.829968},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        // Starts as the opposite of the expected result, so the check fails if the call leaves the
        // flag untouched.
        bool below = c.u < 0.0;
        EXPECT_NEAR(area.surfaceOffsetCurve(viewAtU(c.u), 0.0, below), c.offset, 1e-9);
        EXPECT_EQ(below, c.u >= 0.0);
    }
}

TEST_F(SurfaceOffsetTest, AFlatSurfaceIsDrawn75UnitsAboveTheRestingSurfaceAndLeavesTheFlag)
{
    const WaterArea area(waterBetween(-1000.0, 1000.0), 400.0, 300.0);
    bool flag = true;
    EXPECT_EQ(area.surfaceOffsetCurve(viewAtU(30.0), 0.0, flag), -15.0);
    EXPECT_TRUE(flag);
    // One unit of offset is 5 units of world height, so -15 becomes -75 above a surface at y = 0.
    EXPECT_EQ(area.offsetToSurfaceY(area.computeSurfaceOffset(viewAtU(30.0), initDrawRecord(), flag)), -75.0);
}

TEST_F(SurfaceOffsetTest, DuringATransitionTheOffsetBlendsBetweenBothViewsByTheEasedProgress)
{
    const WaterArea area(perspectiveWater(), 400.0, 300.0);
    Camera camera;
    camera.setPosition(Vector2(0.0, 600.0));
    LayerView view;
    const Options* options = Options::getInstance();
    view.compute(camera, 1.0, 1.0, 0, 0, options->getScreenWidth(), options->getScreenHeight(), false,
                 initDrawRecord());
    bool flag = false;
    const double ours = area.computeSurfaceOffset(view.getTransform(), initDrawRecord(), flag);
    // With an offset of 0, each blend below would be 0 too, and the weights would go unchecked.
    ASSERT_GT(ours, 0.0);

    // The other camera sees the same, so only the scale ratio tells the two apart:
    // (1 - w) x 2 x offset + w x offset.
    LayerDrawState transition;
    transition.inTransition = true;
    transition.isCurrentSubLevel = true;
    transition.scaleRatio = 2.0;
    transition.currentCamera = &camera;
    transition.previousCamera = &camera;
    struct Case {
        double progress;
        double weight;
    };
    // Progress 0.5 has weight 0.75, so the factor is 0.25 x 2 + 0.75 = 1.25; progress -0.5 has
    // weight 0.25 and gives 0.75 x 2 + 0.25 = 1.75.
    for (const Case c : {Case{-0.5, 0.25}, Case{0.0, 0.0}, Case{0.5, 0.75}, Case{1.0, 1.0}}) {
        SCOPED_TRACE(c.progress);
        transition.progress = c.progress;
        EXPECT_NEAR(area.computeSurfaceOffset(view.getTransform(), transition, flag),
                    ours * ((1.0 - c.weight) * 2.0 + c.weight), 1e-9);
    }
}

} // namespace

namespace {

TEST_F(WaterAreaTest, WaveDriversCoverTheWidthAndAnAbsurdWidthNeitherHangsNorExhaustsMemory)
{
    const WaterArea area(waterBetween(-1000.0, 1000.0), 400.0, 300.0);
    int fast = 0;
    int slow = 0;
    for (const WaveDriver& driver : area.getWaveDrivers()) {
        (driver.speedX == 300.0 ? fast : slow) += 1;
        EXPECT_GE(driver.x, -1000.0);
        EXPECT_LT(driver.x, 1000.0);
        EXPECT_LE(driver.lowerBound, driver.upperBound) << "both lift the surface, the lower more";
    }
    EXPECT_GE(fast, 9);
    EXPECT_LE(fast, 10);
    EXPECT_EQ(slow, 2);

    // The capture has to exist before the huge area is built, because the message is logged during
    // construction.
    worldtest::LogCapture log;
    // At the density checked above, 11 or 12 drivers per 2000 units, this width would need more
    // than 10^13 of them. The driver count is capped, while the strip still depends on the view
    // and keeps its 21 points.
    const WaterArea huge(waterBetween(-1.0e15, 1.0e15), 400.0, 300.0);
    EXPECT_LE(huge.getWaveDrivers().size(), 100000u);
    EXPECT_EQ(log.count("too wide"), 1);
    EXPECT_EQ(huge.getPointCount(), 21);
}

} // namespace
