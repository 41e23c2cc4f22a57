/*
 * Checks how gathered air becomes bubbles and how those bubbles then live in the water. The
 * emitter tests swap the release of a bubble for a recorder, so payment and bursts can be counted
 * without water or views. The engine tests build a still pool and take particles through spawn,
 * setting the fields, add and repeated updates, where update(1.0) ages them by 0.01 s. Y grows
 * downwards, so a bubble rises towards smaller y and the surface at 0.
 */
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/AirBubbleEngine.h"
#include "game/effects/WaterArea.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementWater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Records the volumes it would release instead of looking for water and views.
class RecordingEmitter : public AirBubbleEmitter {
public:
    void emitBubble(ElementEntity&, double volume) override { volumes.push_back(volume); }
    std::vector<double> volumes;
};

// The base volume is the first rate times the area, held between 10 and 60: 0.004 x 5000 = 20. The
// released volume may lie anywhere from half to twice that base, but the charge is the plain base
// over the area: 0.01, 0.004 and 0.0006 for the three cases.
TEST(AirBubbleEmitterTest, EachBubbleIsPaidFromTheGatheredAirByItsShareOfTheEntity)
{
    struct Case {
        double area;
        double baseVolume;
    };
    const Case cases[] = {
        {1000.0, 10.0},   // 4 units of air, raised to the smallest bubble
        {5000.0, 20.0},   // within the bounds
        {100000.0, 60.0}, // 400, cut to the largest bubble
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        ElementEntity entity;
        entity.setArea(c.area);
        RecordingEmitter emitter;
        emitter.setRates(0.004, 0.02, 1.0, 0.7);
        emitter.setPendingAir(1.0);
        emitter.emitOne(entity);
        ASSERT_EQ(emitter.volumes.size(), 1u);
        EXPECT_GE(emitter.volumes[0], 0.5 * c.baseVolume);
        EXPECT_LE(emitter.volumes[0], 2.0 * c.baseVolume);
        EXPECT_NEAR(emitter.getPendingAir(), 1.0 - c.baseVolume / c.area, 1e-12);
    }
}

TEST(AirBubbleEmitterTest, NoBubbleWithoutAirOrWithoutArea)
{
    struct Case {
        double area;
        double pendingAir;
    };
    // Both the area and the pending air must be above zero. NaN needs its own case because ordered
    // comparisons with it are false, so a guard written as area <= 0 would let it through.
    const Case cases[] = {
        {1000.0, 0.0},
        {1000.0, -0.5},
        {0.0, 1.0}, // would divide by zero
        {-50.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        ElementEntity entity;
        entity.setArea(c.area);
        RecordingEmitter emitter;
        emitter.setPendingAir(c.pendingAir);
        emitter.emitOne(entity);
        EXPECT_TRUE(emitter.volumes.empty());
        // Compared exactly, since a refused bubble must leave the air untouched, even a negative
        // amount.
        EXPECT_EQ(emitter.getPendingAir(), c.pendingAir);
    }
}

TEST(AirBubbleEmitterTest, ABurstReleasesOneBubblePerStepUntilTheAirIsSpent)
{
    ElementEntity entity;
    entity.setArea(1000.0);
    RecordingEmitter emitter;
    // 0.005 of air per step against 0.01 per bubble; the trickle never comes.
    emitter.setRates(0.004, 0.5, 1.0, 1.0e9);

    // The delay of 1.0 s is 100 steps of 0.01 s, in which 100 x 0.005 = 0.5 of air gathers. The
    // step that starts the burst also releases its first bubble, hence one volume after 100 steps.
    // The limit on steps ends the loop if the state does not change.
    int steps = 0;
    while (!emitter.isBursting() && steps < 200) {
        emitter.update(entity);
        ++steps;
    }
    ASSERT_TRUE(emitter.isBursting());
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(emitter.volumes.size(), 1u);
    // 0.5 gathered, then each step of the burst costs 0.005 net.
    while (emitter.isBursting() && steps < 1000) {
        emitter.update(entity);
        ++steps;
    }
    EXPECT_FALSE(emitter.isBursting());
    // The burst goes on until a bubble overdraws the air, so the balance is left slightly below
    // zero.
    EXPECT_LT(emitter.getPendingAir(), 0.0);
    EXPECT_NEAR(static_cast<double>(emitter.volumes.size()), 101.0, 1.0);

    // The next burst waits at least 0.3 of the delay.
    const std::size_t afterBurst = emitter.volumes.size();
    // 29 steps are 0.29 s, one step short of 0.3 x 1.0 s.
    for (int i = 0; i < 29; ++i)
        emitter.update(entity);
    EXPECT_EQ(emitter.volumes.size(), afterBurst);
}

TEST(AirBubbleEmitterTest, ACopyKeepsTheSettingsAndHoldsTheAirOfItsCycle)
{
    AirBubbleEmitter prototype;
    prototype.setBoneName("head");
    prototype.setRates(0.001, 0.003, 5.0, 2.0);
    prototype.setLifetimeRange(1.0f, 2.0f);
    // The upper limit is what gathers during one whole delay: 5.0 s x 0.003 per second = 0.015.
    // The test fixes a range and no exact value, so it looks at twenty copies.
    for (int i = 0; i < 20; ++i) {
        const AirBubbleEmitter copy(prototype);
        EXPECT_EQ(copy.getBoneName(), "head");
        EXPECT_FALSE(copy.usesOffset());
        EXPECT_EQ(copy.getBurstDelay(), 5.0);
        EXPECT_EQ(copy.getMaxLifetime(), 2.0f);
        EXPECT_GE(copy.getPendingAir(), 0.0);
        EXPECT_LE(copy.getPendingAir(), 5.0 * 0.003);
    }
}

class AirBubbleEngineTest : public ::testing::Test {
protected:
    // Water from x -500 to 500 whose surface lies at y 0.
    AirBubbleEngineTest()
    {
        auto pool = std::make_shared<ElementWater>();
        // The corners are offsets from the centre: 300 - 300 puts the top at y 0 and 300 + 300 the
        // bottom at y 600.
        pool->setCentre(Vector2(0.0, 300.0));
        pool->setCorner1(Vector2(-500.0, -300.0));
        pool->setCorner2(Vector2(500.0, 300.0));
        m_water.addWaterArea(pool);
        m_area = m_water.getArea(0);
        // A still surface, so that bursts happen at y 0.
        for (int k = 0; k < m_area->getPointCount(); ++k)
            m_area->getPoint(k).height = 0.0f;
    }

    // Fills in the particle between spawn and add, so that it is complete when it becomes active.
    // Returns null when the engine is full; otherwise the particle still belongs to the engine.
    AirBubbleParticle* release(AirBubbleEngine& engine, double y, double lifetime)
    {
        AirBubbleParticle* bubble = engine.spawn();
        if (!bubble)
            return nullptr;
        bubble->position.set(0.0, y);
        bubble->diameter = 10.0;
        bubble->lifetime = lifetime;
        engine.add(bubble);
        return bubble;
    }

    WaterAreas m_water;
    // Fetched from m_water. The engines are locals of the tests, so they are gone before the
    // fixture's water is.
    WaterArea* m_area = nullptr;
};

TEST_F(AirBubbleEngineTest, ABubbleReachingTheSurfaceBurstsInTwoPicturesThenFrees)
{
    AirBubbleEngine engine(4);
    engine.setOwner(m_area);
    AirBubbleParticle* bubble = release(engine, 30.0, 10.0);
    ASSERT_NE(bubble, nullptr);

    int steps = 0;
    while (bubble->stage == AirBubbleParticle::kRising && steps < 500) {
        engine.update(1.0);
        ++steps;
    }
    ASSERT_EQ(bubble->stage, AirBubbleParticle::kBurstFirst);
    EXPECT_EQ(bubble->image, AirBubbleEngine::kBurstImage1);
    // Held just under the surface however fast it rises.
    EXPECT_NEAR(bubble->position.y, 0.2 * bubble->diameter, 1e-9);

    // Eleven steps are enough to leave one burst picture but too few to pass through both, so the
    // checks fall inside the second picture and then after it.
    for (int i = 0; i < 11; ++i)
        engine.update(1.0);
    EXPECT_EQ(bubble->stage, AirBubbleParticle::kBurstSecond);
    EXPECT_EQ(bubble->image, AirBubbleEngine::kBurstImage2);
    EXPECT_EQ(engine.getActiveCount(), 1);
    for (int i = 0; i < 11; ++i)
        engine.update(1.0);
    EXPECT_EQ(engine.getActiveCount(), 0);
    // The lifetime was 10 s, so a low age shows that the burst freed the bubble. Reading it here
    // relies on the engine keeping the particle's storage for reuse.
    EXPECT_LT(bubble->age, 1.0);
}

TEST_F(AirBubbleEngineTest, ABubbleThatNeverReachesTheSurfaceFadesOverTheSecondHalfOfItsLife)
{
    AirBubbleEngine engine(4);
    engine.setOwner(m_area);
    // From y 100000 the surface is out of reach within a life of 1 s, or 100 steps.
    AirBubbleParticle* bubble = release(engine, 100000.0, 1.0);
    ASSERT_NE(bubble, nullptr);
    const double startY = bubble->position.y;
    const double startDiameter = bubble->diameter;

    for (int i = 0; i < 3; ++i)
        engine.update(1.0);
    EXPECT_GT(bubble->growScale, 0.05);
    EXPECT_LT(bubble->growScale, 1.0);
    for (int i = 0; i < 47; ++i)
        engine.update(1.0);
    EXPECT_FLOAT_EQ(bubble->opacity, 1.0f);
    // Step 75 is halfway through the fade: (1 - 0.75) / 0.5 = 0.5. The tolerance covers one step
    // of fading, 0.02.
    for (int i = 0; i < 25; ++i)
        engine.update(1.0);
    EXPECT_NEAR(bubble->opacity, 0.5f, 0.03f);
    EXPECT_EQ(bubble->stage, AirBubbleParticle::kRising);
    EXPECT_LT(bubble->position.y, startY);
    EXPECT_GT(bubble->diameter, startDiameter);

    for (int i = 0; i < 30 && engine.getActiveCount() > 0; ++i)
        engine.update(1.0);
    EXPECT_EQ(engine.getActiveCount(), 0);
}

TEST_F(AirBubbleEngineTest, AFullEngineRefusesNewBubblesUntilOneIsFree)
{
    AirBubbleEngine engine(2);
    engine.setOwner(m_area);
    // A lifetime of 0.015 s outlasts the first update, at age 0.01, and ends with the second, at
    // 0.02.
    ASSERT_NE(release(engine, 100000.0, 0.015), nullptr);
    ASSERT_NE(release(engine, 100000.0, 10.0), nullptr);
    EXPECT_EQ(engine.spawn(), nullptr);
    EXPECT_EQ(engine.getActiveCount(), 2);

    // A particle that did not come from this engine must be ignored; taking it in would leave the
    // engine with a pointer to a local variable.
    AirBubbleParticle stranger;
    engine.add(&stranger);
    EXPECT_EQ(engine.getActiveCount(), 2);

    engine.update(1.0);
    engine.update(1.0);
    EXPECT_EQ(engine.getActiveCount(), 1);
    EXPECT_NE(release(engine, 100000.0, 10.0), nullptr);
    EXPECT_EQ(engine.getActiveCount(), 2);

    engine.recycleAll();
    EXPECT_EQ(engine.getActiveCount(), 0);
    EXPECT_NE(engine.spawn(), nullptr);
}

} // namespace
