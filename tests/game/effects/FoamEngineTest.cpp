/*
 * Checks the foam particles and the events that create them. The fixture's water borrows a foam
 * engine, and both the flakes placed by hand and those thrown by createSplash and emitWake end up
 * in it, so the tests read results from its active list. Particles either fly, and may land or
 * vanish at the surface, or ride on the waves. Y grows downwards: positive vertical speed enters
 * the water and negative speed leaves it.
 */
#include "game/effects/FoamEngine.h"

#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/effects/WavePoolEngines.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementWater.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using worldtest::TestLevel;
using worldtest::WorldFixture;

// Water from x -3000 to 3000 with its resting surface at y = 0, its waves flattened, engines lent.
class FoamTest : public WorldFixture {
protected:
    // The order matters: the water must exist before engines are acquired, and the area has a foam
    // engine to hand out only after that. Resetting the wave points makes the surface height
    // exactly 0.
    FoamTest()
    {
        m_level.addWater(0.0);
        m_water = m_level.level().getWaterAreas();
        m_water->acquireEngines();
        m_area = m_water->getArea(0);
        for (int k = 0; k < m_area->getPointCount(); ++k)
            m_area->getPoint(k) = WavePoint();
        m_foam = m_area->getFoamEngine();
    }

    ~FoamTest() override
    {
        // The areas are cleared first because they still hold engines lent by the instance deleted
        // next.
        m_water->clear();
        WavePoolEngines::deleteInstance();
    }

    // Puts a flake into the lent engine with its fields set between spawn and add. The result of
    // spawn is used unchecked, so the engine must have room. The pointer stays the engine's
    // property.
    FoamParticle* flyingFlake(double y, double vy, bool lands)
    {
        FoamParticle* flake = m_foam->spawn();
        flake->position.set(m_area->getStripLeftX() + 200.0, y);
        flake->velocity.set(0.0, vy);
        flake->lands = lands;
        flake->lifetime = 2.0f;
        m_foam->add(flake);
        return flake;
    }

    // A creature wide enough that its area reaches the largest splash, moving at (vx, vy).
    std::shared_ptr<ElementEntity> mover(double vx, double vy)
    {
        auto creature = m_level.add(makeCreature("splasher", 200.0));
        creature->setPosition(Vector2(m_area->getStripLeftX() + 200.0, 0.0));
        creature->setVelocity(vx, vy);
        return creature;
    }

    TestLevel m_level;
    WaterAreas* m_water = nullptr;
    WaterArea* m_area = nullptr;
    FoamEngine* m_foam = nullptr;
};

TEST_F(FoamTest, AFullEngineRefusesInsteadOfTakingALiveParticle)
{
    FoamEngine engine(2);
    FoamParticle* first = engine.spawn();
    first->lifetime = 1.0f;
    engine.add(first);
    FoamParticle* second = engine.spawn();
    second->lifetime = 1.0f;
    engine.add(second);
    EXPECT_EQ(engine.spawn(), nullptr);
    EXPECT_EQ(engine.getActiveCount(), 2);
    engine.recycleAll();
    EXPECT_EQ(engine.getActiveCount(), 0);
    FoamParticle* again = engine.spawn();
    ASSERT_NE(again, nullptr);
    // The used particle had its lifetime changed, so finding the defaults shows that spawn resets
    // what it hands out.
    EXPECT_EQ(again->angle, 1.0f) << "handed out reset";
    EXPECT_TRUE(again->fades);
}

TEST_F(FoamTest, AFlakeFallingBackEarlyIsPutOnTheSurfaceLaterItLandsOrVanishes)
{
    // From y -1 at 500 units per second downwards, the flake is through the surface after 0.002 s,
    // so a single update has to deal with the crossing.
    FoamParticle* early = flyingFlake(-1.0, 500.0, false);
    m_foam->update();
    EXPECT_FALSE(early->dead);
    EXPECT_DOUBLE_EQ(early->position.y, 0.0) << "kept on the surface during its first 0.3 s";
    EXPECT_FALSE(early->riding);

    m_foam->recycleAll();
    FoamParticle* lander = flyingFlake(-1.0, 500.0, true);
    FoamParticle* sinker = flyingFlake(-1.0, 500.0, false);
    // Both are put past the first 0.3 s, after which a crossing is final: lands decides between
    // riding and vanishing.
    lander->age = sinker->age = 0.35f;
    m_foam->update();
    EXPECT_TRUE(lander->riding);
    EXPECT_DOUBLE_EQ(lander->velocity.y, 0.0);
    EXPECT_DOUBLE_EQ(lander->position.y, 0.0);
    EXPECT_TRUE(sinker->dead);
    EXPECT_EQ(m_foam->getActiveCount(), 1);

    // A riding flake follows the waves.
    m_area->disturb(lander->position.x, 50.0f);
    // The waves step before the foam, so the flake's height matches the surface as it stands after
    // the loop.
    for (int i = 0; i < 3; ++i) {
        m_area->stepWaves();
        m_foam->update();
    }
    EXPECT_DOUBLE_EQ(lander->position.y, m_area->surfaceHeightAt(lander->position.x));
    // Without this check a surface that had stayed flat would pass too.
    EXPECT_NE(lander->position.y, 0.0);
}

TEST_F(FoamTest, TheSplashSoundDependsOnSizeAndDirectionAndItsVolumeOnSpeed)
{
    struct Case {
        double area;
        double vy;
        double vx;
        const char* sound;
        float volume;
    };
    // The cases sit on the size limits: 250 is already a small splash, 1499 still is, and 1500 is
    // a full one. At area 100, leaving instead of entering halves the volume and keeps the name;
    // at 1500 it changes the name as well.
    const Case cases[] = {
        {100.0, 900.0, 0.0, "tinysplash", 1.0f},
        {100.0, -900.0, 0.0, "tinysplash", 0.5f},
        {250.0, 900.0, 0.0, "smallsplash", 1.0f},
        {1499.0, 0.0, 900.0, "smallsplash", 0.25f},
        {1500.0, 900.0, 0.0, "splash", 1.0f},
        {1500.0, -450.0, 0.0, "splashout", 0.35f},
        {50000.0, 2000.0, 2000.0, "splash", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " at " << c.vx << ", " << c.vy);
        // The case's vy fills both the second and the fourth argument, so these cases cannot tell
        // the two apart.
        const WaterArea::SplashSound sound = WaterArea::chooseSplashSound(c.area, c.vy, c.vx, c.vy, 1.0f);
        EXPECT_STREQ(sound.name, c.sound);
        EXPECT_FLOAT_EQ(sound.volume, c.volume);
    }
}

TEST_F(FoamTest, ASplashPushesTheWavesAndThrowsParticlesOnlyAbove300UnitsPerSecond)
{
    struct Case {
        double vy;
        int drops;
        int flakes;
        int surfaceFlakes;
    };
    // The creature's area saturates, so amount = sqrt(|vy| / 1500).
    const Case cases[] = {
        {300.0, 0, 0, 0},
        {301.0, 22, 8, 4},     // entering: 50, 20 and 10 x amount
        {-301.0, 44, 22, 4},   // leaving: 100, 50 and 10 x amount
        {1500.0, 50, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        // The cases share one engine and one surface, so particles and waves of the last case must
        // go first.
        m_foam->recycleAll();
        for (int k = 0; k < m_area->getPointCount(); ++k)
            m_area->getPoint(k) = WavePoint();
        std::shared_ptr<ElementEntity> creature = mover(0.0, c.vy);
        ASSERT_GE(creature->getArea(), 10000.0);
        ASSERT_NEAR(creature->getVelocity().y, c.vy, 1e-3);
        const double x = creature->getPosition().x;
        const float strength = c.vy > 0.0 ? 40.0f : -40.0f;
        m_water->createSplash(x, 0.0, strength, 0.0, c.vy, *creature);

        // Wave points lie 20 units apart, so a splash 200 units into the strip belongs to point
        // 10. Its velocity was reset to 0 and now equals the strength itself.
        const int b = static_cast<int>(std::floor((x - m_area->getStripLeftX()) / 20.0));
        EXPECT_FLOAT_EQ(m_area->getPoint(b).velocity, strength);
        int drops = 0;
        int flakes = 0;
        int riding = 0;
        for (const FoamParticle* particle : m_foam->getActive()) {
            // Riding is tested before the image, or the surface flakes would be counted among the
            // flying ones.
            if (particle->riding)
                ++riding;
            else if (particle->image == FoamEngine::kDropImage)
                ++drops;
            else
                ++flakes;
            EXPECT_NEAR(particle->position.x, x, 60.0);
        }
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(flakes, c.flakes);
        EXPECT_EQ(riding, c.surfaceFlakes);
    }
}

TEST_F(FoamTest, AWakeNeedsAFastEntityCloseUnderTheSurface)
{
    struct Case {
        double depth;
        double vx;
        double strength;
    };
    // Nearness falls from 1 at the surface to 0 at depth 50, so depth 10 gives 1 - 10 / 50 = 0.8.
    // At 40 deep the product 0.2 would pass the limit of 0.15, so nearness has a limit of its own.
    // At depth 0 there is no wake at all.
    const Case cases[] = {
        {0.0, 600.0, 0.0},
        {50.0, 600.0, 0.0},
        {10.0, 600.0, 0.8},
        {10.0, -600.0, 0.8},
        {40.0, 600.0, 0.0},  // too deep: 0.2 of nearness is not enough
        {10.0, 120.0, 0.0},  // too slow: 0.158 x 0.8 is below 0.15
        {25.0, 1000.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " deep at " << c.vx);
        EXPECT_NEAR(WaterArea::wakeStrength(c.depth, c.vx), c.strength, 1e-12);
    }

    std::shared_ptr<ElementEntity> creature = mover(600.0, 0.0);
    // Depth 10 at speed 600 is the 0.8 case above, and that strength comes back as the flakes'
    // alpha.
    creature->setPosition(Vector2(creature->getPosition().x, 10.0));
    m_water->emitWake(*creature);
    ASSERT_EQ(m_foam->getActiveCount(), 6);
    for (const FoamParticle* flake : m_foam->getActive()) {
        EXPECT_TRUE(flake->riding);
        EXPECT_NEAR(flake->colour[3], 0.8f, 1e-4);
        EXPECT_GE(flake->image, FoamEngine::kFirstFlakeImage);
        EXPECT_LE(flake->image, FoamEngine::kLastFlakeImage);
    }
}

} // namespace
