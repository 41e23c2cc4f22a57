/*
 * Checks how a wandering controller picks points inside a round area, and when it drops one for
 * another. The helpers build the area and put a creature with the controller into a started level.
 * The tests then either step the whole level, so the creature really travels, or call steer alone,
 * which advances the controller's clock without running the physics.
 */
#include "game/controllers/ControllerMoveDirection.h"
#include "game/controllers/ControllerRandomArea.h"
#include "game/entities/ElementEntity.h"
#include "game/world/ElementDefinedArea.h"
#include "game/world/ShapeDefCircle.h"
#include "game/world/ShapeDefs.h"
#include "tests/game/world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Wander = ControllerRandomArea;

class ControllerRandomAreaTest : public worldtest::WorldFixture {
protected:
    // A round area of that diameter.
    static std::shared_ptr<ElementDefinedArea> pond(const Vector2& centre, double width)
    {
        auto area = std::make_shared<ElementDefinedArea>();
        area->setPosition(centre);
        area->setWidth(width);
        area->setHeight(width);
        // The circle is given in units of the area's size: radius 0.5 at width 600 reaches 300,
        // the bound the first test uses.
        area->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
        return area;
    }

    std::shared_ptr<Wander> wanderer(const std::shared_ptr<ElementDefinedArea>& area, double width = 20.0)
    {
        m_creature = m_level.add(makeCreature("wanderer", width));
        auto wander = std::make_shared<Wander>();
        wander->setArea(area);
        m_creature->addController(wander);
        // The first target is already chosen when this helper returns; the tests read it before
        // any update.
        m_creature->onLevelStarted();
        return wander;
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_creature;
};

TEST_F(ControllerRandomAreaTest, EveryTargetLiesInsideTheAreaAndTheCreatureGoesFromOneToTheNext)
{
    auto area = pond(Vector2(0, 0), 600);
    auto wander = wanderer(area);
    Vector2 target = wander->getTargetPoint();
    int targets = 1;
    for (int frame = 0; frame < 3000; ++frame) {
        ASSERT_LE(vectorDistance(wander->getTargetPoint(), Vector2()), 300.0 + 1e-9);
        m_level.step();
        if (wander->getTargetPoint() != target) {
            target = wander->getTargetPoint();
            ++targets;
        }
    }
    EXPECT_GE(targets, 4) << "it arrives and picks again";
    // The 50 units beyond the radius of 300 leave room for overshoot.
    EXPECT_LT(vectorDistance(m_creature->getPosition(), Vector2()), 350.0);
}

TEST_F(ControllerRandomAreaTest, AnUnreachablePointIsGivenUpAfterAMinuteOfSteering)
{
    auto wander = wanderer(pond(Vector2(5000, 0), 600));
    wander->setMaxSpeed(0.0);
    const Vector2 first = wander->getTargetPoint();
    // 60 s at 0.016 s per update is 3750 updates; the clock must exceed 60.
    for (int i = 0; i < 3749; ++i)
        wander->steer();
    EXPECT_EQ(wander->getTargetPoint(), first);
    EXPECT_NEAR(wander->getWanderClock(), 59.984, 1e-6);
    // 3750 updates give 60.000, which rounding can put on either side of the limit, and 3751 give
    // 60.016. With the third, the restarted clock holds 0.032 at most.
    for (int i = 0; i < 3; ++i)
        wander->steer();
    EXPECT_NE(wander->getTargetPoint(), first);
    EXPECT_LT(wander->getWanderClock(), 0.05);
}

TEST_F(ControllerRandomAreaTest, ACreatureLargerThanTheAreaPicksAgainEveryFrame)
{
    // All points of the area lie within 5 of its centre, far less than the creature's width of
    // 200, so each target counts as reached at once.
    auto wander = wanderer(pond(Vector2(0, 0), 10), 200.0);
    for (int i = 0; i < 5; ++i) {
        const Vector2 before = wander->getTargetPoint();
        wander->steer();
        EXPECT_NE(wander->getTargetPoint(), before);
        EXPECT_EQ(wander->getWanderClock(), 0.0);
    }
}

TEST_F(ControllerRandomAreaTest, TheClockRunsOnlyWhileTheWandererSteers)
{
    auto wander = wanderer(pond(Vector2(0, 0), 600));
    auto heading = std::make_shared<ControllerMoveDirection>();
    // Both bids are raised so that this controller leads in first mode and after it.
    heading->setPriority(0.9);
    heading->setFirstPriority(0.9);
    m_creature->addController(heading);
    m_level.step(30);
    EXPECT_EQ(m_creature->getActiveController(), heading);
    EXPECT_EQ(wander->getWanderClock(), 0.0);
}

} // namespace
