/*
 * Checks a controller that keeps a bird from flying into water. think() decides whether the
 * surface is close or lies in the flight path and records an escape point, a direction and a
 * priority; steer() then pushes the bird away. After 5 s without headway a reversal takes over for
 * 4 s. y grows downwards from the surface at 0, so a bird in the air has a negative y, while
 * angles run anticlockwise with 90 as up.
 */
#include "game/controllers/ControllerAvoidWater.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/effects/WaterAreas.h"
#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/play/RunningGame.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Water whose surface lies at y = 0 under a bird of width 20.
class ControllerAvoidWaterTest : public worldtest::WorldFixture {
protected:
    ControllerAvoidWaterTest() { m_level.addWater(0.0); }

    std::shared_ptr<ControllerAvoidWater> bird(const Vector2& at, double angle, const Vector2& velocity)
    {
        auto creature = makeCreature("bird", 20.0);
        creature->setPosition(at);
        creature->setAngle(angle);
        // Each call adds another bird and m_bird follows the newest. The tests that loop over
        // cases never step the level, so the earlier birds cannot push this one.
        m_bird = m_level.add(creature);
        m_bird->getBody()->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x * physicsScale),
                                                    static_cast<float>(velocity.y * physicsScale)));
        auto avoid = std::make_shared<ControllerAvoidWater>();
        m_bird->addController(avoid);
        return avoid;
    }

    worldtest::TestLevel m_level;
    playtest::RunningGame m_game;
    std::shared_ptr<ElementEntity> m_bird;
};

TEST_F(ControllerAvoidWaterTest, NearTheSurfaceItEscapesUpwardsElseItLooksAheadForWater)
{
    struct Case {
        const char* name;
        Vector2 at;
        double angle;
        Vector2 velocity;
        bool escaping;
        Vector2 escapePoint;
    };
    // Close to the surface the point lies one width ahead and one below: from (0, -15) with width
    // 20 that is (20, 5), mirrored when moving left. The bird diving at 45 degrees from 25 up
    // would meet the surface at x = 25 straight ahead, so the expected 10.9 belongs to a steeper
    // ray.
    const Case cases[] = {
        {"15 above, within a width: escape up, away from ahead-and-below", Vector2(0, -15), 0, Vector2(30, 0), true,
         Vector2(20, 5)},
        {"the same moving left", Vector2(0, -15), 180, Vector2(-30, 0), true, Vector2(-20, 5)},
        {"25 above flying level: no water ahead", Vector2(0, -25), 0, Vector2(30, 0), false, Vector2()},
        {"25 above diving: the nearer of its two rays meets the surface", Vector2(0, -25), 315, Vector2(40, 40), true,
         Vector2(10.9, 0)},
        {"high above diving: out of reach", Vector2(0, -300), 315, Vector2(40, 40), false, Vector2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto avoid = bird(c.at, c.angle, c.velocity);
        avoid->think(avoid.get());
        EXPECT_EQ(avoid->isEscaping(), c.escaping);
        EXPECT_EQ(avoid->getPriority() > 0.0, c.escaping);
        if (!c.escaping)
            continue;
        EXPECT_NEAR(avoid->getEscapePoint().x, c.escapePoint.x, 0.5);
        EXPECT_NEAR(avoid->getEscapePoint().y, c.escapePoint.y, 1e-6);
        EXPECT_DOUBLE_EQ(avoid->getEscapeDirection().y, -1.0);
    }
}

TEST_F(ControllerAvoidWaterTest, ItVeersFortyFiveDegreesOrClimbsWhenTheWaterIsDeadAhead)
{
    struct Case {
        double angle;
        Vector2 velocity;
        double pushAngle;
    };
    // 15 above and moving left, the water to avoid lies ahead and below at 225 degrees.
    const Case cases[] = {
        {225.0, Vector2(-30, 0), 90.0},  // dead ahead: straight up
        {180.0, Vector2(-30, 0), 135.0}, // the water is to its left: veer right by 45
        {270.0, Vector2(-30, 0), 315.0}, // to its right: veer left by 45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Only the facing differs between the cases; the motion, and with it the direction of the
        // water, stays the same. Facing 180 gives 180 - 45 = 135 and facing 270 gives 270 + 45 =
        // 315.
        auto avoid = bird(Vector2(0, -15), c.angle, c.velocity);
        avoid->think(avoid.get());
        ASSERT_TRUE(avoid->isEscaping());
        avoid->steer();
        const Vector2 push = PhysicsBridge::getAccumulatedForce(m_bird->getBody());
        ASSERT_GT(push.length(), 0.0);
        // The sign of y is turned because the world's y points down while angles count upwards.
        EXPECT_NEAR(angleDifference(atan2Degrees(-push.y, push.x), c.pushAngle), 0.0, 1.0);
    }
}

TEST_F(ControllerAvoidWaterTest, ABirdHeadingForTheWaterStaysOutOfIt)
{
    auto avoid = bird(Vector2(0, -300), 330, Vector2());
    // It flies by its heading, which the steering turns, and the air slows it.
    m_bird->setSteerFlag(true);
    m_bird->setBodyIntA(2.0f);
    avoid->setMaxSpeed(3.0);
    avoid->setAccel(20.0);
    avoid->setAffectDist(1.5);
    // Keeps asking for a course 30 degrees below the horizontal, which from 300 up would reach the
    // surface about 520 units further on. The avoider has to overrule it to keep the bird dry.
    auto dive = std::make_shared<ControllerMoveDirection>();
    dive->setDirection(330.0);
    dive->setMaxSpeed(3.0);
    m_bird->addController(dive);
    m_bird->onLevelStarted();
    // The largest y is the lowest point reached. The start value is far above the bird, so the
    // first update replaces it.
    double lowest = -1000.0;
    int escaping = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        m_level.step();
        m_game.window().advanceRunningTime(0.016);
        lowest = std::max(lowest, m_bird->getPosition().y);
        escaping += m_bird->getActiveController() == avoid ? 1 : 0;
    }
    EXPECT_LT(lowest, 0.0) << "never below the surface";
    EXPECT_GT(escaping, 0);
    EXPECT_GT(std::fabs(m_bird->getPosition().x), 200.0) << "it went on along the surface";
}

TEST_F(ControllerAvoidWaterTest, PinnedForFiveSecondsItReversesForFourWithoutLookingAhead)
{
    auto avoid = bird(Vector2(0, -15), 0, Vector2(30, 0));
    m_bird->createContactWatcher();
    avoid->think(avoid.get());
    ASSERT_TRUE(avoid->isEscaping());
    for (int i = 0; i < 320; ++i) {
        m_game.window().advanceRunningTime(0.016);
        avoid->think(avoid.get());
    }
    // The check started at the first think; more than 5 s had passed at the 313th.
    ASSERT_TRUE(avoid->isReversing()) << "5 s without 30 units of headway";
    avoid->steer();
    const Vector2 push = PhysicsBridge::getAccumulatedForce(m_bird->getBody());
    EXPECT_LT(push.x, 0.0);
    EXPECT_LT(push.y, 0.0) << "straight away from the water ahead and below";

    // While reversing the water is not looked at: the bird may rise out of reach meanwhile.
    m_bird->getBody()->SetTransform(b2Vec2(0.0f, -500.0f * 0.03f), 0.0f);
    m_level.step();
    // The reversal began about 5.008 s after the first think and the loop ended at 5.12 s. Another
    // 3.8 s makes it 3.912 s old, and 0.2 s more makes it 4.112 s, past its 4 s.
    m_game.window().advanceRunningTime(3.8);
    avoid->think(avoid.get());
    EXPECT_TRUE(avoid->isReversing());
    EXPECT_GT(avoid->getPriority(), 0.0);
    m_game.window().advanceRunningTime(0.2);
    avoid->think(avoid.get());
    EXPECT_FALSE(avoid->isReversing());
    // The think before this one ended the reversal. This one looks for water again and finds none
    // within reach.
    avoid->think(avoid.get());
    EXPECT_EQ(avoid->getPriority(), 0.0);
}

} // namespace
