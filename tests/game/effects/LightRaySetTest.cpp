/*
 * Checks single light rays and the sets that manage them. A ray's position is relative to the view
 * centre; update receives the absolute centre, and the ray works out the camera's move from the
 * centre it stored last. A set fixes its number of rays when built, revives and moves them in
 * update, and draws them either one by one or through a shared canvas. The drawing tests read
 * pixels back from the fixture's screen.
 */
#include "game/effects/LightRaySet.h"

#include "game/effects/LightRay.h"
#include "game/effects/WaterEffectBounds.h"
#include "game/app/player/Options.h"
#include "game/effects/WaterTextures.h"
#include "pzui/ImageMaps.h"
#include "pzui/Matrix2x3.h"
#include "pzui/Utilities.h"
#include "tests/game/effects/WaterEffectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using watereffectstest::WaterEffectsFixture;

namespace {

TEST(LightRayTest, EachStepSwaysTheRayFollowsTheCameraByItsParallaxAndTurnsItAwayFromTheSource)
{
    // The sway is random, so the seed makes the run repeatable.
    seedRandomDraw(21);
    LightRay ray;
    ray.parallaxX = 0.75;
    ray.position.set(100, 20);
    ray.lifetime = 2.0f;
    ray.age = 1.0f;
    const Vector2 source(0, -1000);

    // These start at the ray's own initial centre, so the move of step 0 is seen as 40 and not as
    // a jump.
    double cx = 0.0, cy = 0.0;
    for (int step = 0; step < 50; ++step) {
        SCOPED_TRACE(step);
        const Vector2 before = ray.position;
        const double velocityBefore = ray.velocity.x;
        // The camera moves on some steps only.
        const double moveX = step % 5 == 0 ? 40.0 : 0.0;
        const double moveY = step % 7 == 0 ? 10.0 : 0.0;
        cx += moveX;
        cy += moveY;
        ray.update(cx, cy, source, -5000, 5000);
        ASSERT_FALSE(ray.dead);
        const double sway = ray.velocity.x - velocityBefore;
        EXPECT_LE(std::abs(sway), 0.3 + 1e-12);
        // Sideways both the drift and the camera count by the parallax: a camera move of 40 shifts
        // the ray by -0.75 x 40 = -30 relative to the view.
        EXPECT_NEAR(ray.position.x, before.x + ray.velocity.x * 0.01 * 0.75 - 0.75 * moveX, 1e-9);
        EXPECT_NEAR(ray.position.y, before.y - moveY, 1e-9) << "vertically it keeps its world place";
        // Y is negated because it grows downwards. Straight below the source this gives -90 + 90 =
        // 0; at 300 to the right and 1000 below, about -73.3 + 90 = 16.7 degrees. The position
        // after the move is the one used.
        EXPECT_NEAR(ray.angle, atan2Degrees(-(ray.position.y - source.y), ray.position.x - source.x) + 90.0, 1e-4);
        EXPECT_EQ(ray.centre, Vector2(cx, cy));
    }

    struct Direction {
        double x;
        int sign;
    };
    for (const Direction& d : {Direction{0.0, 0}, Direction{300.0, 1}, Direction{-300.0, -1}}) {
        LightRay hanging;
        hanging.lifetime = 2.0f;
        hanging.position.set(d.x, 0);
        hanging.update(0, 0, source, -5000, 5000);
        if (d.sign == 0)
            EXPECT_NEAR(hanging.angle, 0.0, 0.01) << "straight below the source it hangs straight down";
        else
            EXPECT_EQ(hanging.angle > 0.0f, d.sign > 0) << d.x;
    }
}

TEST(LightRayTest, FadesInAndOutOverHalfASecondAndWrapsSideways)
{
    struct Case {
        float age; // before the step of 0.01
        float expected;
    };
    // The step is added first: age 0.25 of a 0.5 s fade gives 0.5, and so does 1.75 with 0.25 s
    // left of the lifetime of 2. At exactly 2.0 the ray has faded to nothing.
    const Case cases[] = {{0.24f, 0.5f}, {0.99f, 1.0f}, {1.74f, 0.5f}, {1.99f, 0.0f}};
    for (const Case& c : cases) {
        LightRay ray;
        ray.baseAlpha = 0.8f;
        ray.lifetime = 2.0f;
        ray.age = c.age;
        ray.update(0, 0, Vector2(0, -1000), -100, 100);
        EXPECT_NEAR(ray.alpha, c.expected * 0.8f, 0.002) << c.age;
    }

    LightRay ray;
    ray.lifetime = 2.0f;
    ray.position.set(90, 0);
    ray.update(30, 0, Vector2(0, -1000), -100, 100);
    EXPECT_NEAR(ray.position.x, 60, 0.01);
    // The centre goes from 30 to 300, a move of 270: 60 - 270 = -210, and one region width of 200
    // brings it to -10.
    ray.update(300, 0, Vector2(0, -1000), -100, 100);
    EXPECT_NEAR(ray.position.x, -10, 0.01) << "-210 comes back in from the right";

    LightRay old;
    // This step takes the age to 0.51, past the lifetime of 0.5.
    old.lifetime = 0.5f;
    old.age = 0.5f;
    old.update(10, 20, Vector2(0, -1000), -100, 100);
    EXPECT_TRUE(old.dead);
    EXPECT_EQ(old.centre, Vector2(10, 20)) << "a dying ray still notes the centre";
}

class LightRaySetTest : public WaterEffectsFixture {};

TEST_F(LightRaySetTest, CountsAreFixedAtConstructionBySpacingAndDetail)
{
    // Slots 1 and 2 are the ones that exist; a number on either side gives null.
    for (int slot : {0, 3})
        EXPECT_EQ(LightRaySet::createSlot(slot, bounds(0, 0, 3000, 100, 3000, 100)), nullptr) << slot;

    struct Case {
        const char* what;
        int slot;
        double areaWidth;
        bool highDetail;
        int count;
        float alphaBoost;
    };
    // A ray takes 30 units of width in slot 1 and 150 in slot 2, with fractions dropped: 300 / 30
    // = 10 and 29 / 30 = 0. The width is capped by the view span, so 9000 counts as 3000 / 150 =
    // 20. With detail off fewer rays remain, and the alpha boost makes up for them.
    const Case cases[] = {
        {"slot 1, 300 wide", 1, 300, true, 10, 1.0f},
        {"slot 1, ten become two", 1, 300, false, 2, 2.0f},
        {"slot 1, 29 wide", 1, 29, true, 0, 1.0f},
        {"slot 2, 1500 wide", 2, 1500, true, 10, 1.0f},
        {"slot 2, wider than the span", 2, 9000, true, 20, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The detail must be set before the set is built, as the count does not follow later
        // changes.
        setDetail(c.highDetail);
        auto set = LightRaySet::createSlot(c.slot, bounds(0, 0, c.areaWidth, 500, 3000, 2000));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->getRayCount(), c.count);
        EXPECT_EQ(set->getFreeCount(), c.count);
        EXPECT_FLOAT_EQ(set->getAlphaBoost(), c.alphaBoost);
    }
}

TEST_F(LightRaySetTest, RaysHangFromTheSurfaceLineInsideTheRegionWhileTheViewMoves)
{
    seedRandomDraw(9);
    const WaterEffectBounds area = bounds(-4000, 200, 4000, 3000, 1600, 1200);
    auto set = LightRaySet::createSlot(1, area);
    ASSERT_NE(set, nullptr);
    const int total = set->getRayCount();
    // The span of 1600 is narrower than the area, so 1600 / 30 = 53.3 gives 53.
    ASSERT_EQ(total, 53);
    const double line = 200.0;

    double cx = 0.0, cy = 600.0;
    set->update(cx, cy, line, true);
    for (int step = 0; step < 500; ++step) {
        // The jump of 3000 is wider than the region of 1600, so the wrapping has to cover more
        // than one region width at once.
        cx += step == 250 ? -3000.0 : 2.0;
        cy += step < 250 ? 1.0 : -1.0;
        set->update(cx, cy, line, false);
        ASSERT_EQ(set->getRayCount(), total);
        // The region is relative to the same centre as the rays, so it has to be taken again after
        // each camera move.
        const WaterEffectBounds::Region region = area.regionAround(cx, cy);
        for (int i = 0; i < set->getActiveCount(); ++i) {
            const LightRay& ray = set->getActiveRay(i);
            ASSERT_GE(ray.position.x, region.left) << step;
            ASSERT_LE(ray.position.x, region.right) << step;
            // Five units below the surface line in the world, wherever the view is.
            ASSERT_NEAR(ray.position.y + cy, line + 5.0, 1e-6) << step;
            ASSERT_GE(ray.parallaxX, 0.5);
            ASSERT_LE(ray.parallaxX, 1.0);
        }
    }
    EXPECT_EQ(set->getCentre(), Vector2(cx, cy));
}

TEST_F(LightRaySetTest, ARayIsDrawnAsAQuadHangingFromItsPlaceGrowingWithTheSquareOfTheScale)
{
    // The cell has to be in the fixture's image maps, since the drawing below needs it.
    ImageMapCellRef* cell = ImageMaps::getInstance()->findCell("lightray2");
    ASSERT_NE(cell, nullptr);
    struct Case {
        const char* what;
        double scale;
        float angle;
        int litX, litY;
        int darkX, darkY;
    };
    // Width 20 and length 100 at (100, 20): at scale 1 the beam covers x 90..110, y 20..120.
    const Case cases[] = {
        {"hanging: inside", 1.0, 0.0f, 100, 70, 115, 70},
        {"hanging: above its top", 1.0, 0.0f, 105, 25, 100, 15},
        {"turned 30 degrees: leans right going down", 1.0, 30.0f, 140, 88, 100, 88},
        // w = 10 and h = 50 world units, halved again on screen: x 47.5..52.5, y 10..35.
        {"half scale: a quarter of the size", 0.5, 0.0f, 50, 30, 50, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Light from the last case would otherwise remain and spoil the check of the dark pixel.
        m_screen.clear(0, 0, 0);
        LightRay ray;
        ray.position.set(100, 20);
        ray.width = 20.0f;
        ray.length = 100.0f;
        ray.angle = c.angle;
        ray.alpha = 1.0f;
        Matrix2x3 view;
        // The view scale acts on the position, and the last argument of draw stays at 1.0, so the
        // half-size case is produced by the matrix alone.
        view.scale(c.scale);
        ray.draw(cell, view, 1.0f, 1.0);
        EXPECT_EQ(pixel(c.litX, c.litY), imagemaptest::kWhite);
        EXPECT_EQ(pixel(c.darkX, c.darkY), imagemaptest::kBlack);
    }
}

// The light of the view in blocks of 20 x 20 pixels (the test's beams have hard edges, which the
// canvas places to within its own pixels): the mean of each block's red channel.
std::vector<double> blockLight(const std::vector<uint32_t>& pixels, int width, int height)
{
    std::vector<double> blocks;
    // Width and height must be multiples of 20, or the inner loops would read past a row or past
    // the last pixel. A view of 200 x 160 gives 10 x 8 = 80 blocks, row by row.
    for (int by = 0; by < height; by += 20) {
        for (int bx = 0; bx < width; bx += 20) {
            double sum = 0.0;
            for (int y = by; y < by + 20; ++y) {
                for (int x = bx; x < bx + 20; ++x)
                    sum += (pixels[static_cast<size_t>(y * width + x)] >> 16) & 0xFF;
            }
            blocks.push_back(sum / 400.0);
        }
    }
    return blocks;
}

TEST_F(LightRaySetTest, RaysOverTheWholeViewLightItThroughTheCanvasAsRayByRay)
{
    // The canvas's texture must go before the window.
    struct CanvasRelease {
        // As a local it is destroyed before the fixture, and so before the window, even when an
        // ASSERT leaves the test early.
        ~CanvasRelease() { WaterTextures::deleteInstance(); }
    } release;
    // The view size has to agree with the 200 x 160 pixels that are read back below.
    Options::getInstance()->setViewWidth(200);
    Options::getInstance()->setViewHeight(160);
    seedRandomDraw(4);
    auto set = LightRaySet::createSlot(1, bounds(-400, 0, 400, 3000, 200, 160));
    ASSERT_NE(set, nullptr);
    // The surface line at -40 puts the tops of the rays at y -35, above the upper edge of the
    // view, so the beams come in from outside it.
    set->update(0.0, 0.0, -40.0, true);
    // The world's origin at the top middle of the view; strong enough to tell light levels apart.
    const Matrix2x3 view(1.0, 0.0, 100.0, 0.0, 1.0, 0.0);
    const double alpha = 8.0;

    // True means that the canvas was used and the rays are already on the screen. The picture is
    // read before the clear, so that drawing ray by ray starts from black.
    ASSERT_TRUE(set->drawThroughCanvas(view, alpha));
    const std::vector<double> throughCanvas = blockLight(m_screen.readPixels(), 200, 160);
    m_screen.clear(0, 0, 0);
    set->drawEachRay(view, alpha);
    const std::vector<double> rayByRay = blockLight(m_screen.readPixels(), 200, 160);
    double light = 0.0;
    double canvasLight = 0.0;
    // Single blocks may differ by 10 as edges fall on other pixels. The means must agree within 2,
    // which catches a picture that is brighter or darker overall.
    for (size_t i = 0; i < rayByRay.size(); ++i) {
        EXPECT_NEAR(throughCanvas[i], rayByRay[i], 10.0) << "block " << i;
        light += rayByRay[i];
        canvasLight += throughCanvas[i];
    }
    const double blocks = static_cast<double>(rayByRay.size());
    // Two black pictures would also agree, so a minimum of light is required.
    EXPECT_GT(light / blocks, 40.0) << "the rays light most of the view";
    EXPECT_NEAR(canvasLight / blocks, light / blocks, 2.0);

    // A single ray never covers its pixels more than once: it is drawn directly.
    m_screen.clear(0, 0, 0);
    // Slot 2 over a width of 150 gives 150 / 150 = 1 ray.
    auto sparse = LightRaySet::createSlot(2, bounds(-75, 0, 75, 3000, 200, 160));
    ASSERT_NE(sparse, nullptr);
    ASSERT_EQ(sparse->getRayCount(), 1);
    sparse->update(0.0, 0.0, -40.0, true);
    EXPECT_FALSE(sparse->drawThroughCanvas(view, alpha));
    // A refusal must leave the screen black, or a caller that then draws the rays directly would
    // show their light twice.
    for (uint32_t argb : m_screen.readPixels())
        ASSERT_FALSE(lit(argb));
}

} // namespace
