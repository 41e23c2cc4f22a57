/*
 * Tests the pool that lends particle engines to water areas, and the particle reuse and fading of
 * a drift engine. An engine moves from free to lent on acquire and back on release, and the tests
 * follow it through the pool's counts and by pointer identity. The pool is a shared instance that
 * the fixture deletes after each test, so the counts start from zero.
 */
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/DriftParticleEngine.h"
#include "game/effects/WavePoolEngines.h"
#include "pzui/Timer.h"

#include <gtest/gtest.h>

namespace {

class WavePoolEnginesTest : public ::testing::Test {
protected:
    WavePoolEnginesTest() { Timer::setFrameStep(0.016); }
    ~WavePoolEnginesTest() override { WavePoolEngines::deleteInstance(); }
};

TEST_F(WavePoolEnginesTest, ALentEngineComesBackOnceAndIsLentAgainEmpty)
{
    WavePoolEngines* pool = WavePoolEngines::getInstance();
    DriftParticleEngine* engine = pool->acquireDriftEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->getParticleCount(), DriftParticleEngine::kParticleCount);
    // Leaves one particle active, so the later count of 0 shows that the engine was emptied on its
    // way through the pool.
    engine->add(engine->spawn());
    pool->releaseDriftEngine(engine);
    pool->releaseDriftEngine(engine);
    pool->releaseDriftEngine(nullptr);
    EXPECT_EQ(pool->getFreeDriftEngineCount(), 1) << "a second release finds nothing lent";
    EXPECT_EQ(pool->getLentDriftEngineCount(), 0);

    EXPECT_EQ(pool->acquireDriftEngine(), engine);
    EXPECT_EQ(engine->getActiveCount(), 0);
    // The only free engine has just been lent again, so this call has to make another.
    EXPECT_NE(pool->acquireDriftEngine(), engine) << "none free: a new one";
}

TEST_F(WavePoolEnginesTest, AcquireTakesTheFirstFreeEngineAndLendsItToTheArea)
{
    WavePoolEngines* pool = WavePoolEngines::getInstance();
    AirBubbleEngine* first = pool->acquireAirBubbleEngine();
    AirBubbleEngine* second = pool->acquireAirBubbleEngine();
    first->add(first->spawn());
    pool->releaseAirBubbleEngine(first);
    pool->releaseAirBubbleEngine(second);
    // Passes an address the pool never lent as a drift engine. The release has to ignore it, which
    // the free drift count of 0 below confirms; the cast pointer must not be used as an engine.
    pool->releaseDriftEngine(reinterpret_cast<DriftParticleEngine*>(first));
    EXPECT_EQ(pool->getFreeAirBubbleEngineCount(), 2);

    // Both engines are free and first was released first, so it is the one handed out.
    EXPECT_EQ(pool->acquireAirBubbleEngine(), first);
    EXPECT_EQ(first->getActiveCount(), 0);
    EXPECT_EQ(pool->getFreeAirBubbleEngineCount(), 1);
    EXPECT_EQ(pool->getLentAirBubbleEngineCount(), 1);
    EXPECT_EQ(pool->getFreeDriftEngineCount(), 0) << "each kind keeps its own lists";

    auto* area = reinterpret_cast<WaterArea*>(&pool);
    EXPECT_EQ(pool->acquireDriftEngine(area)->getOwner(), area);
}

TEST_F(WavePoolEnginesTest, ASpawnTakesTheOldestWhenNoneIsFreeAndDriftFadesInBelowTheSurface)
{
    DriftParticleEngine engine(2);
    DriftParticle* first = engine.spawn();
    first->lifetime = 5.0f;
    engine.add(first);
    DriftParticle* second = engine.spawn();
    second->lifetime = 5.0f;
    engine.add(second);
    // Both particles are in use, so spawn takes back the one added first. It is no longer active
    // until it is added again, which is why the count falls from 2 to 1.
    EXPECT_EQ(engine.spawn(), first);
    EXPECT_EQ(engine.getActiveCount(), 1);
    engine.add(first);

    // Well past its fade-in: at the surface line it is invisible, 50 below at half strength.
    first->lifetime = 5.0f;
    first->age = 1.0f;
    first->position.set(0, 0);
    second->age = 1.0f;
    second->position.set(0, 50);
    engine.update(0.0);
    EXPECT_NEAR(first->opacity, 0.0, 0.02);
    EXPECT_NEAR(second->opacity, 0.5, 0.02);
}

} // namespace
