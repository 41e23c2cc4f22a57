/*
 * Checks the set of water areas in a level: which area a point belongs to, how areas borrow
 * particle engines from the shared pool, and how one update drives them all. An area has no
 * engines until acquireEngines is called and stands still without them, so tests that update or
 * warm up acquire first, apart from one deliberate check. Releasing or deleting an area gives its
 * engines back to the pool, a single instance that the fixture deletes after each test. The last
 * test runs the same parts inside a whole level, with a diving creature and rising bubbles.
 */
#include "game/effects/WaterAreas.h"

#include "game/effects/AirBloodEngine.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/FoamEngine.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WavePoolEngines.h"
#include "game/world/ElementWater.h"
#include "pzui/Matrix2x3.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using worldtest::WorldFixture;

std::shared_ptr<ElementWater> water(double left, double top, double right, double bottom)
{
    auto element = std::make_shared<ElementWater>();
    element->setCentre(Vector2(0.0, 0.0));
    // Each corner is kept at its side of the other one, so both are set twice.
    element->setCorner2(Vector2(right, bottom));
    element->setCorner1(Vector2(left, top));
    element->setCorner2(Vector2(right, bottom));
    return element;
}

class WaterAreasTest : public WorldFixture {
protected:
    ~WaterAreasTest() override
    {
        // The areas must go before the pool. Members are destroyed only after this body has run,
        // so without the explicit clear the areas would return their engines once the pool had
        // already been deleted. Deleting the pool also lets the next test start with fresh counts.
        m_water.clear();
        WavePoolEngines::deleteInstance();
    }

    WaterAreas m_water;
};

TEST_F(WaterAreasTest, TheHighestSurfaceWinsWithStrictEdgesAndNoTopWithoutAnAreaWaterStartsAt1000)
{
    // A pool from 0 to 300 above a wider lake from 300 to 1000.
    m_water.addWaterArea(water(-500.0, 0.0, 500.0, 300.0));
    m_water.addWaterArea(water(-1000.0, 300.0, 1000.0, 1000.0));
    struct Case {
        double x;
        double y;
        int area;
        double depth;
    };
    // Y grows downwards, and depth is y minus the resting surface of the area found, so it is
    // negative above the water. An area claims the whole column above it: at (700, -5000) only the
    // lake's column fits, and the depth is -5000 - 300 = -5300. Where no area fits, the surface
    // counts as y = 1000, so (3000, 1500) is 500 deep.
    const Case cases[] = {
        {0.0, -50.0, 0, -50.0},    // above the pool, still in its column
        {0.0, 100.0, 0, 100.0},
        {0.0, 299.0, 0, 299.0},
        {0.0, 300.0, 1, 0.0},      // the pool's bottom is outside it
        {0.0, 500.0, 1, 200.0},
        {-500.0, 100.0, 1, -200.0}, // the pool's left edge is outside it
        {500.0, 100.0, 1, -200.0},
        {700.0, -5000.0, 1, -5300.0},
        {0.0, 1000.0, -1, 0.0},     // the lake's bottom
        {1000.0, 500.0, -1, -500.0},
        {3000.0, 1500.0, -1, 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m_water.findAreaIndex(c.x, c.y), c.area);
        EXPECT_DOUBLE_EQ(m_water.depthBelowSurface(c.x, c.y), c.depth);
        // A point exactly on the surface is not under water: at (0, 300) the lake is found with
        // depth 0 and the answer is false.
        EXPECT_EQ(m_water.isUnderwater(c.x, c.y), c.depth > 0.0);
    }
    const WaterAreas empty;
    EXPECT_EQ(empty.findAreaIndex(0.0, 0.0), -1);
    EXPECT_FALSE(empty.isUnderwater(0.0, 1000.0));
    EXPECT_TRUE(empty.isUnderwater(0.0, 1000.5));
    // With no area there are no waves either, so the wave depth also falls back to the level at
    // 1000: 900 - 1000 = -100.
    EXPECT_DOUBLE_EQ(empty.depthBelowWave(0.0, 900.0), -100.0);
}

TEST_F(WaterAreasTest, AreasLendTheirEnginesOnlyBetweenAcquireAndRelease)
{
    m_water.addWaterArea(water(-500.0, 0.0, 0.0, 300.0));
    m_water.addWaterArea(water(0.0, 0.0, 500.0, 300.0));
    EXPECT_EQ(m_water.getAirBubbleEngineAt(-100.0, 10.0), nullptr);
    EXPECT_EQ(m_water.getAirBloodEngineAt(-100.0, 10.0), nullptr);
    EXPECT_EQ(m_water.getDriftEngineAt(-100.0, 10.0), nullptr);

    m_water.acquireEngines();
    WaterArea* left = m_water.getArea(0);
    WaterArea* right = m_water.getArea(1);
    ASSERT_NE(left->getFoamEngine(), nullptr);
    EXPECT_EQ(left->getFoamEngine()->getParticleCount(), WavePoolEngines::kFoamParticleCount);
    EXPECT_EQ(m_water.getAirBubbleEngineAt(-100.0, 10.0), left->getAirBubbleEngine());
    EXPECT_EQ(m_water.getAirBloodEngineAt(100.0, 10.0), right->getAirBloodEngine());
    // Despite its name, getFoamEngineAt returns the area's drift engine; the foam engine itself is
    // reached through the area.
    EXPECT_EQ(m_water.getFoamEngineAt(Vector2(100.0, 10.0)), right->getDriftEngine());
    EXPECT_NE(left->getAirBubbleEngine(), right->getAirBubbleEngine());
    EXPECT_EQ(left->getAirBubbleEngine()->getOwner(), left);
    EXPECT_EQ(right->getAirBloodEngine()->getOwner(), right);
    EXPECT_EQ(right->getFoamEngine()->getOwner(), right);
    EXPECT_EQ(right->getDriftEngine()->getOwner(), right);

    FoamEngine* foam = left->getFoamEngine();
    left->acquireEngines();
    EXPECT_EQ(left->getFoamEngine(), foam) << "a second acquire keeps what the area holds";

    WavePoolEngines* pool = WavePoolEngines::getInstance();
    // Leaves one particle active, so that the later count of 0 shows the engine was emptied on its
    // way through the pool.
    foam->add(foam->spawn());
    left->releaseEngines();
    // The second release must do nothing. If it returned the engines again, the free counts below
    // would be 2, and one engine could be lent to two areas.
    left->releaseEngines();
    EXPECT_FALSE(left->hasEngines());
    EXPECT_EQ(m_water.getAirBubbleEngineAt(-100.0, 10.0), nullptr);
    EXPECT_EQ(pool->getFreeFoamEngineCount(), 1);
    EXPECT_EQ(pool->getFreeAirBloodEngineCount(), 1);
    EXPECT_EQ(pool->getFreeAirBubbleEngineCount(), 1);
    EXPECT_EQ(pool->getFreeDriftEngineCount(), 1);

    // A released area may borrow again, and gets the engines back empty.
    left->acquireEngines();
    // The left area's old foam engine is the only free one, since the right area still holds its
    // own, so the same pointer has to come back.
    EXPECT_EQ(left->getFoamEngine(), foam);
    EXPECT_EQ(foam->getActiveCount(), 0);
    EXPECT_EQ(pool->getFreeFoamEngineCount(), 0);

    m_water.clear();
    EXPECT_EQ(pool->getFreeFoamEngineCount(), 2) << "deleting an area returns its engines";
    EXPECT_EQ(pool->getLentFoamEngineCount(), 0);
}

TEST_F(WaterAreasTest, AWarmUpRunsTwentyUpdatesAndAnAreaWithoutEnginesStandsStill)
{
    m_water.addWaterArea(water(-2000.0, 0.0, 2000.0, 500.0));
    WaterArea* area = m_water.getArea(0);
    const Matrix2x3 view(1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    // Without engines the update is skipped, so the scroll stays at 0 and the warm-up below starts
    // from a known value.
    m_water.update(view, 0.0);
    EXPECT_EQ(area->getScrollA(), 0.0f);

    m_water.acquireEngines();
    FoamParticle* flake = area->getFoamEngine()->spawn();
    flake->riding = true;
    // One update lasts 0.01, so 19 of them take 0.19 and leave the flake alive, while the
    // twentieth passes 0.195. It is gone afterwards only if all twenty updates reached the foam
    // engine.
    flake->lifetime = 0.195f;
    area->getFoamEngine()->add(flake);
    const double driverX = area->getWaveDrivers().front().x;

    m_water.warmUp(view, 0.0);

    // Summed in float, one update at a time, so that it gathers rounding error in the same way as
    // the area: 2 per update, about 40 in all.
    float scroll = 0.0f;
    for (int i = 0; i < WaterArea::kWarmUpUpdates; ++i)
        scroll += 1.0f * 200.0f * 0.01f;
    EXPECT_FLOAT_EQ(area->getScrollA(), scroll);
    // The first driver moves 3 units per update, which is a speed of 300 over 0.01, and so 60 over
    // the warm-up.
    EXPECT_NEAR(area->getWaveDrivers().front().x, driverX + 20 * 3.0, 1e-9);
    EXPECT_EQ(area->getFoamEngine()->getActiveCount(), 0) << "the engines ran too";
}

TEST_F(WaterAreasTest, ABloodDropThatLeavesItsAreaIsHandedToTheAreaItIsOver)
{
    m_water.addWaterArea(water(-500.0, 0.0, 0.0, 300.0));
    m_water.addWaterArea(water(0.0, 100.0, 500.0, 400.0));
    m_water.acquireEngines();
    AirBloodEngine* from = m_water.getArea(0)->getAirBloodEngine();
    AirBloodEngine* to = m_water.getArea(1)->getAirBloodEngine();

    auto shed = [&](double x, double vx) {
        AirBloodParticle* drop = from->spawn();
        drop->position.set(x, -50.0);
        drop->velocity.set(vx, 0.0);
        drop->lifetime = 5.0f;
        drop->colour[0] = 0.5f;
        // The medium follows from the position, so it is worked out only after the position is
        // set.
        drop->updateMedium();
        from->add(drop);
    };
    // In one update of 0.01 this drop travels about 10 units, from -5 to about 5, and so crosses
    // the shared edge at x = 0. The other one travels about 200, from -400 to about -600, past the
    // left edge at -500.
    shed(-5.0, 1000.0);     // flies over the right-hand area
    shed(-400.0, -20000.0); // flies out of every column
    const Matrix2x3 view(1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    m_water.update(view, 0.0);

    EXPECT_EQ(from->getActiveCount(), 0);
    // Drops that left are dealt with in the same update, so none wait for the next one.
    EXPECT_EQ(from->getLeftCount(), 0);
    ASSERT_EQ(to->getActiveCount(), 1);
    // The new area holds a particle of its own with the old one's values copied in, as the colour
    // shows. The dead and left flags must not come along, or the drop would be removed again at
    // once. At y = -50 it is above this area's surface at 100, so it stays in the air.
    const AirBloodParticle* moved = to->getActive(0);
    EXPECT_GT(moved->position.x, 0.0);
    EXPECT_EQ(moved->colour[0], 0.5f);
    EXPECT_EQ(moved->state, AirBloodParticle::kInAir);
    EXPECT_FALSE(moved->dead);
    EXPECT_FALSE(moved->left);

    // Both drops went back to the first engine's free list.
    int spawned = 0;
    // Takes particles until none are free. A drop that was not given back would make the count too
    // small, and one given back twice could keep the loop going, hence the limit.
    while (AirBloodParticle* drop = from->spawn()) {
        from->add(drop);
        if (++spawned > WavePoolEngines::kAirBloodParticleCount)
            break;
    }
    EXPECT_EQ(spawned, WavePoolEngines::kAirBloodParticleCount);
}

TEST_F(WaterAreasTest, TheSurfaceLineForLayersComesFromTheFirstPerspectiveArea)
{
    const Matrix2x3 view(1.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    m_water.addWaterArea(water(-500.0, 0.0, 500.0, 300.0));
    // Without a tracking area the line is 0.
    EXPECT_EQ(m_water.getSurfaceViewY(view, initDrawRecord()), 0.0);
    auto tracked = water(-500.0, 200.0, 500.0, 900.0);
    tracked->setSurfaceTracking(true);
    m_water.addWaterArea(tracked);
    bool below = false;
    const WaterArea* area = m_water.getArea(1);
    // The flat first area is passed over although it comes first. This view does not shift or
    // scale, so the result is a plain world height: the second area's resting surface at 200 plus
    // 5 units for each unit of offset.
    EXPECT_DOUBLE_EQ(m_water.getSurfaceViewY(view, initDrawRecord()),
                     200.0 + 5.0 * area->computeSurfaceOffset(view, initDrawRecord(), below));
}

} // namespace

namespace {

using worldtest::TestLevel;

// A tropical pool above an arctic lake, warmed up; a creature dives into the pool and splashes, and
// the bubbles let out in the pool rise and burst at its surface.
TEST_F(WaterAreasTest, ACreatureDivesIntoThePoolAboveTheLakeAndItsBubblesBurstAtTheSurface)
{
    TestLevel level;
    level.level().setSideScroll(true);
    // The level has its own set of areas, so the fixture's m_water stays empty here. The level is
    // local and is destroyed at the end of the test, before the fixture deletes the pool.
    WaterAreas* areas = level.level().getWaterAreas();
    auto lake = water(-3000.0, 400.0, 3000.0, 3000.0);
    lake->setClimate(2);
    areas->addWaterArea(water(-1000.0, 0.0, 1000.0, 400.0));
    areas->addWaterArea(lake);
    areas->acquireEngines();
    const Matrix2x3 view(1.0, 0.0, 512.0, 0.0, 1.0, 384.0);
    areas->warmUp(view, 0.0);
    WaterArea* pool = areas->getArea(0);
    // No foam may be left from the warm-up, or the count after the dive would not prove that the
    // splash made it.
    ASSERT_EQ(pool->getFoamEngine()->getActiveCount(), 0);
    EXPECT_EQ(areas->getArea(1)->getClimate(), 2);

    std::shared_ptr<ElementEntity> diver = level.add(makeCreature("diver", 200.0));
    diver->setPosition(Vector2(0.0, -60.0));
    // Positive y is downwards, so the diver falls from 60 units above the pool towards its surface
    // at 0. The limit of 100 steps ends the loop if it never gets wet.
    diver->setVelocity(0.0, 1500.0);
    int steps = 0;
    while (!diver->isInWater() && steps < 100) {
        level.step();
        areas->update(view, 0.0);
        ++steps;
    }
    ASSERT_TRUE(diver->isInWater());
    EXPECT_EQ(areas->findAreaIndex(diver->getPosition().x, diver->getPosition().y), 0);
    EXPECT_GT(pool->getFoamEngine()->getActiveCount(), 0) << "the splash threw drops and foam";
    // The splash belongs to the pool alone; the lake, whose column also contains the diver's x,
    // gets nothing.
    EXPECT_EQ(areas->getArea(1)->getFoamEngine()->getActiveCount(), 0);

    AirBubbleEngine* bubbles = areas->getAirBubbleEngineAt(100.0, 60.0);
    ASSERT_EQ(bubbles, pool->getAirBubbleEngine());
    for (int i = 0; i < 5; ++i) {
        AirBubbleParticle* bubble = bubbles->spawn();
        ASSERT_NE(bubble, nullptr);
        // Five bubbles, 40 units apart from x = 100 to 260, each start 60 units below the pool's
        // surface.
        bubble->position.set(100.0 + 40.0 * i, 60.0);
        bubble->diameter = 10.0;
        // At 0.01 per update a lifetime of 10 lasts about 1000 updates, so bubbles gone before 500
        // must have ended at the surface and not by age.
        bubble->lifetime = 10.0;
        bubbles->add(bubble);
    }
    // Keeps the highest stage seen after each update, because a bubble that has finished is no
    // longer in the active list and cannot be asked afterwards.
    int burst = 0;
    for (steps = 0; bubbles->getActiveCount() > 0 && steps < 1000; ++steps) {
        areas->update(view, 0.0);
        for (int i = 0; i < bubbles->getActiveCount(); ++i)
            burst = std::max(burst, bubbles->getActive(i)->stage);
    }
    EXPECT_EQ(bubbles->getActiveCount(), 0);
    EXPECT_EQ(burst, AirBubbleParticle::kBurstSecond) << "they burst rather than faded";
    EXPECT_LT(steps, 500) << "long before their lifetime ran out";
}

} // namespace
