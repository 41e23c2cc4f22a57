/*
 * Tests a fixed pool of blood drops that fly through air, enter water and die or leave their
 * column. A drop is taken with spawn, filled in, and put into play with add; update then moves the
 * active ones. A drop that leaves through an open end waits in the engine until it is taken and
 * released. The y axis points down, so negative values lie in the air.
 */
#include "game/effects/AirBloodEngine.h"

#include <gtest/gtest.h>

namespace {

// Water whose surface lies at y 0.
class AirBloodEngineTest : public ::testing::Test {
protected:
    // Returns null once the pool is used up. The position has to be set before updateMedium, which
    // derives state, size and image from the depth.
    AirBloodParticle* shed(const Vector2& position, const Vector2& velocity)
    {
        AirBloodParticle* drop = m_engine.spawn();
        if (!drop)
            return nullptr;
        drop->position = position;
        drop->velocity = velocity;
        drop->lifetime = 10.0f;
        drop->updateMedium();
        m_engine.add(drop);
        return drop;
    }

    // Room for four drops; the tests below depend on that number.
    AirBloodEngine m_engine{4, 0.0};
};

TEST_F(AirBloodEngineTest, ADropStartsInTheMediumOfItsDepth)
{
    struct Case {
        double y;
        int state;
        float sizeScale;
        int image;
    };
    // Both limits belong to the upper side: exactly 0 is still air, and exactly 200 is still near
    // the surface.
    const Case cases[] = {
        {-50.0, AirBloodParticle::kInAir, 0.5f, AirBloodEngine::kAirImage},
        {0.0, AirBloodParticle::kInAir, 0.5f, AirBloodEngine::kAirImage},
        {0.5, AirBloodParticle::kNearSurface, 1.0f, AirBloodEngine::kWaterImage},
        {200.0, AirBloodParticle::kNearSurface, 1.0f, AirBloodEngine::kWaterImage},
        {200.5, AirBloodParticle::kDeep, 1.0f, AirBloodEngine::kWaterImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        AirBloodParticle* drop = shed(Vector2(0.0, c.y), Vector2());
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->state, c.state);
        EXPECT_EQ(drop->sizeScale, c.sizeScale);
        EXPECT_EQ(drop->image, c.image);
        // Five cases share a pool of four, so each drop must go back before the next case.
        m_engine.recycleAll();
    }
}

TEST_F(AirBloodEngineTest, ADropEnteringTheWaterLosesMostOfItsSpeed)
{
    struct Case {
        double speed;
        double lowest;
        double highest;
    };
    // Falling 1 unit above the surface, a drop enters within one step; gravity adds 25 before.
    const Case cases[] = {
        {25.0, 0.25 * 50.0 * 0.997, 0.35 * 50.0},
        {975.0, 70.0, 130.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // A step lasts about 0.01, so even at a speed of 25 the drop covers 0.25 and gets past the
        // 0.05 to the surface.
        AirBloodParticle* drop = shed(Vector2(0.0, -0.05), Vector2(0.0, c.speed));
        ASSERT_NE(drop, nullptr);
        m_engine.update();
        ASSERT_EQ(drop->state, AirBloodParticle::kNearSurface);
        EXPECT_GE(drop->velocity.length(), c.lowest);
        EXPECT_LE(drop->velocity.length(), c.highest);
        m_engine.recycleAll();
    }
}

TEST_F(AirBloodEngineTest, ADropFlyingOutOfItsColumnIsKeptForHandOver)
{
    // With false, a drop that crosses an end is kept for another engine; the fade test passes
    // true, and there it dies.
    m_engine.setColumn(-100.0, 100.0, false);
    // Moves about 10 to the right in one step, from 99 to 109, past the end at 100.
    AirBloodParticle* leaver = shed(Vector2(99.0, -10.0), Vector2(1000.0, -500.0));
    AirBloodParticle* stayer = shed(Vector2(0.0, -10.0), Vector2(0.0, -500.0));
    ASSERT_NE(leaver, nullptr);
    ASSERT_NE(stayer, nullptr);
    m_engine.update();
    EXPECT_EQ(m_engine.getActiveCount(), 1);
    EXPECT_EQ(m_engine.getLeftCount(), 1);

    AirBloodEngine other(2, 0.0);
    AirBloodParticle* copy = other.spawn();
    AirBloodParticle* taken = m_engine.takeLeftParticle();
    ASSERT_EQ(taken, leaver);
    EXPECT_TRUE(taken->left);
    copy->copyFrom(*taken);
    // The copy takes over the drop's values but still belongs to the engine that spawned it.
    EXPECT_EQ(copy->engine, &other);
    EXPECT_EQ(copy->position.x, leaver->position.x);
    EXPECT_EQ(m_engine.takeLeftParticle(), nullptr);

    // Back to its own pool once, never to another engine's.
    other.releaseParticle(taken);
    m_engine.releaseParticle(taken);
    m_engine.releaseParticle(taken);
    EXPECT_NE(m_engine.spawn(), nullptr);
    // The stayer still holds one of the four places, so three more added drops fill the engine.
    // The spawn above was never added and takes none. If the double release had counted twice, the
    // last spawn would still find a drop.
    EXPECT_NE(shed(Vector2(), Vector2()), nullptr);
    EXPECT_NE(shed(Vector2(), Vector2()), nullptr);
    EXPECT_NE(shed(Vector2(), Vector2()), nullptr);
    EXPECT_EQ(m_engine.spawn(), nullptr);
}

TEST_F(AirBloodEngineTest, DropsEnteringNearAVisibleEndFadeAndBeyondItDie)
{
    m_engine.setColumn(-1000.0, 1000.0, true);
    struct Case {
        double x;
        float edgeFade;
        bool dies;
    };
    // The fade runs over the last 100 units: at 950, 50 remain, which gives 0.5. At 995 the same
    // sum would give 0.05, but the fade stops at 0.3.
    const Case cases[] = {
        {0.0, 1.0f, false},
        {950.0, 0.5f, false},
        {995.0, 0.3f, false},
        {1005.0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        AirBloodParticle* drop = shed(Vector2(c.x, -0.05), Vector2(0.0, 100.0));
        ASSERT_NE(drop, nullptr);
        m_engine.update();
        EXPECT_EQ(drop->state, AirBloodParticle::kNearSurface);
        EXPECT_EQ(m_engine.getActiveCount(), c.dies ? 0 : 1);
        EXPECT_EQ(m_engine.getLeftCount(), 0);
        if (!c.dies) {
            EXPECT_NEAR(drop->edgeFade, c.edgeFade, 0.01f);
        }
        m_engine.recycleAll();
    }
}

TEST_F(AirBloodEngineTest, ADropNearTheSurfaceSinksIntoDeepWaterAndDiesAtItsLifetime)
{
    AirBloodParticle* drop = shed(Vector2(0.0, 150.0), Vector2(0.0, 2000.0));
    ASSERT_NE(drop, nullptr);
    drop->lifetime = 1.0f;
    ASSERT_EQ(drop->state, AirBloodParticle::kNearSurface);
    int steps = 0;
    // The step limits keep a drop that never sinks or never dies from hanging the test.
    while (drop->state == AirBloodParticle::kNearSurface && steps < 99) {
        m_engine.update();
        ++steps;
    }
    EXPECT_EQ(drop->state, AirBloodParticle::kDeep);
    while (m_engine.getActiveCount() > 0 && steps < 200) {
        m_engine.update();
        ++steps;
    }
    EXPECT_EQ(m_engine.getActiveCount(), 0);
    EXPECT_EQ(m_engine.getLeftCount(), 0);
    // Steps are counted across both loops, because the lifetime runs on through the change of
    // state: 1.0 at 0.01 per step makes 100. One step either way allows for rounding in the summed
    // time.
    EXPECT_NEAR(steps, 100, 1);
}

} // namespace
