/*
 * Checks a controller that notes a creature's heading when it takes over and then keeps to it.
 * activate() captures the heading from the motion or, with the steer flag set, from the facing;
 * steer() follows it, reduced to right or left when only horizontal courses are wanted. The tests
 * call both by hand or let the level hand over from a controller of higher priority.
 */
#include "game/controllers/ControllerContinueDirection.h"
#include "game/controllers/ControllerMoveDirection.h"
#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

class ControllerContinueDirectionTest : public worldtest::WorldFixture {
protected:
    std::shared_ptr<ControllerContinueDirection> keeper(const Vector2& velocity, double angle = 0.0)
    {
        m_creature = m_level.add(makeCreature("drifter", 20.0));
        m_creature->setAngle(angle);
        m_creature->getBody()->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x * physicsScale),
                                                        static_cast<float>(velocity.y * physicsScale)));
        auto keep = std::make_shared<ControllerContinueDirection>();
        m_creature->addController(keep);
        return keep;
    }

    worldtest::TestLevel m_level;
    std::shared_ptr<ElementEntity> m_creature;
};

TEST_F(ControllerContinueDirectionTest, OnlyRightOrLeftByTheSideOfTheCapturedHeading)
{
    struct Case {
        double heading;
        double steered;
    };
    // Headings taken from the facing, which keeps them exact.
    for (const Case& c : {Case{95, 180}, Case{85, 0}, Case{90, 180}, Case{-60, 0}, Case{200, 180}}) {
        auto keep = keeper(Vector2(), c.heading);
        // Has to be set before activate(), which then takes the facing and not the motion, zero in
        // this test.
        m_creature->setSteerFlag(true);
        keep->setHorizontalOnly(true);
        keep->activate();
        keep->steer();
        // Exactly 90 counts as left: 90, 95 and 200 give 180, while 85 and -60 give 0.
        EXPECT_DOUBLE_EQ(keep->getSteeredHeading(), c.steered) << c.heading;
    }
}

TEST_F(ControllerContinueDirectionTest, TheHeadingIsTakenWhenItBecomesActiveAndKeptAfterwards)
{
    auto keep = keeper(Vector2(0, -40), 30.0);
    auto chase = std::make_shared<ControllerMoveDirection>();
    chase->setDirection(0.0);
    chase->setPriority(0.9);
    m_creature->addController(chase);
    m_creature->onLevelStarted();

    m_level.step(60);
    ASSERT_EQ(m_creature->getActiveController(), chase);
    // Gives up the steering, so the next step activates keep. The chase has by now turned the
    // motion from up, 90 degrees, to the right, so a capture within 15 of 0 rules out both the
    // first motion and the facing of 30.
    chase->setPriority(0.0);
    m_level.step();
    ASSERT_EQ(m_creature->getActiveController(), keep);
    const double captured = keep->getHeading();
    EXPECT_NEAR(captured, 0.0, 15.0) << "the way the chase left it moving";

    // Pushed off its course while it steers, it keeps to the captured heading.
    m_creature->getBody()->SetLinearVelocity(b2Vec2(0.0f, 60.0f * 0.03f));
    m_level.step(100);
    // Compared exactly, because the heading is stored once and must not be measured again after
    // the push.
    EXPECT_EQ(keep->getHeading(), captured);
    const Vector2 velocity = m_creature->getVelocity();
    EXPECT_NEAR(angleDifference(atan2Degrees(-velocity.y, velocity.x), captured), 0.0, 10.0);

    // A heading-steered creature keeps its facing instead.
    auto finned = keeper(Vector2(0, -40), 30.0);
    m_creature->setSteerFlag(true);
    finned->activate();
    EXPECT_DOUBLE_EQ(finned->getHeading(), 30.0);
}

} // namespace
