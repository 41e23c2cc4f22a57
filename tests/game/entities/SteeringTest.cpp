/*
 * Checks how a creature turns toward a heading and pushes itself toward a target. Steering calls
 * set a spin or add a force on the physics body, and the tests read these back without stepping
 * the physics, so a creature stays where it was put. Spins and pushes are worked out for an update
 * of 0.016 s. Because forces pile up on the body and spin persists, tests that run several cases
 * reset them before each one.
 */
#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class SteeringTest : public worldtest::WorldFixture {
protected:
    // A creature of width 30 at the origin, facing right, at rest.
    std::shared_ptr<ElementEntity> creature()
    {
        return m_level.add(makeCreature("fish", 30.0));
    }

    // Puts entity and body into the same state. The body counts angles in radians and in the
    // opposite direction, so 90 degrees becomes about -1.571, and the spin is converted the same
    // way.
    static void face(ElementEntity& entity, double degrees, double spinDegrees = 0.0)
    {
        entity.setAngle(degrees);
        b2Body* body = entity.getBody();
        body->SetTransform(body->GetPosition(), static_cast<float>(-degrees * degreesToRadians));
        body->SetAngularVelocity(static_cast<float>(-spinDegrees * degreesToRadians));
    }

    // The velocity change the force applied this update will make in the next physics step.
    static Vector2 pushOf(const ElementEntity& entity)
    {
        const b2Body* body = entity.getBody();
        // Force over mass is an acceleration, and 0.016 s of it is a velocity. Dividing by
        // physicsScale gives the units setVelocity takes, so the result can be added to an
        // entity's velocity.
        return PhysicsBridge::getAccumulatedForce(body) * (0.016 / (body->GetMass() * physicsScale));
    }

    worldtest::TestLevel m_level;
};

TEST_F(SteeringTest, TheDirectLawClosesASmallErrorInOneStepAndCapsALargeOne)
{
    auto fish = creature();
    // Turning this flag off selects the direct law; the tests that leave it alone get the smooth
    // one.
    fish->setSteerFlagA(false);
    struct Case {
        double heading;
        double spin;
    };
    // The spin is the error divided by one step: 3 / 0.016 is 187.5. For 6 degrees that would be
    // 375, which the limit of 360 cuts off. The 1000 has no effect here, or the spin could not
    // exceed 16.
    for (const Case& c : {Case{3.0, 187.5}, Case{6.0, 360.0}, Case{-3.0, -187.5}, Case{-40.0, -360.0}, Case{0.0, 0.0}}) {
        face(*fish, 0.0);
        fish->turnTowards(c.heading, 1000.0, 360.0);
        EXPECT_NEAR(fish->getAngularVelocity(), c.spin, 1e-3) << c.heading;
    }
}

TEST_F(SteeringTest, TheSmoothLawAcceleratesThenBrakesWhereTheTurnWouldOvershoot)
{
    auto fish = creature();
    struct Case {
        const char* name;
        double spin;
        double heading;
        double expected;
    };
    // An acceleration of 1000 changes the spin by 16 per update. At 300 the creature needs 300 *
    // 300 / 2000 = 45 degrees to stop, more than the 10 left, so it brakes to 284. At 360 it needs
    // 64.8 of its 170 and keeps going. In the last case adding 16 to -5 would give 11, but the
    // spin ends at 0.
    const Case cases[] = {
        {"from rest toward the heading", 0.0, 90.0, 16.0},
        {"at the limit it stays there", 360.0, 170.0, 360.0},
        {"braking: it would stop beyond the heading", 300.0, 10.0, 284.0},
        {"nearly there, turning away slowly: it stops rather than swing past", -5.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        face(*fish, 0.0, c.spin);
        fish->turnTowards(c.heading, 1000.0, 360.0);
        EXPECT_NEAR(fish->getAngularVelocity(), c.expected, 1e-3);
    }
}

TEST_F(SteeringTest, ACreatureThatTurnsToItsHeadingMirrorsInsteadOfTurningFarRound)
{
    auto fish = creature();
    fish->setTurnsToHeading(true);
    face(*fish, 10.0);
    fish->turnTowards(100.0, 1000.0, 360.0);
    EXPECT_DOUBLE_EQ(fish->getAngle(), 10.0) << "90 degrees is turned";
    fish->turnTowards(160.0, 1000.0, 360.0);
    // The heading is 150 degrees away, so the creature flips and adds 180 to its angle at once.
    // From 190 just 30 degrees remain to be turned.
    EXPECT_DOUBLE_EQ(fish->getAngle(), 190.0);
    EXPECT_TRUE(fish->getFlipY());
    // The body has to jump along with the entity, or the two would disagree by half a turn.
    EXPECT_NEAR(-fish->getBody()->GetAngle() * radiansToDegrees, 190.0, 1e-4);
}

TEST_F(SteeringTest, AnUprightCreatureTurnsRoundWithASquashAndThenKeepsItsSideForAWhile)
{
    auto crab = creature();
    crab->setUpright(true);
    crab->setUprightTurn(true, 20.0);
    crab->setSteerParamB(1.0);
    crab->setControlParam(30.0);
    face(*crab, 0.0);

    // Facing right and asked for 170: a 0.2 s turn-around, mirrored and swung at its midpoint.
    crab->turnTowardsUpright(170.0, 1000.0, 360.0);
    ASSERT_TRUE(crab->getTurnFlip().active);
    int midpoint = 0;
    int end = 0;
    // The bound of 20 updates makes a turn-around that does not finish fail the checks below
    // instead of hanging the test.
    for (int update = 1; update <= 20 && !end; ++update) {
        crab->updateFlipAnimations();
        if (!midpoint && crab->getTurnFlip().passedHalf)
            midpoint = update;
        if (!crab->getTurnFlip().active)
            end = update;
    }
    // At 0.016 s per update: 0.112 s passes the half of 0.2 s, 0.208 s ends it.
    EXPECT_EQ(midpoint, 7);
    EXPECT_EQ(end, 13);
    EXPECT_TRUE(crab->getFlipY());
    EXPECT_NEAR(-crab->getBody()->GetAngle() * radiansToDegrees, 170.0, 1e-3);

    // Asked back to the right within a second of that turn, it stays left, tilted by at most 20.
    face(*crab, 170.0);
    crab->turnTowardsUpright(10.0, 1000.0, 360.0);
    EXPECT_FALSE(crab->getTurnFlip().active);
    // Facing left is 180, and a tilt of at most 20 toward the wanted heading gives 160. From 170
    // that is a negative spin.
    EXPECT_LT(crab->getAngularVelocity(), 0.0) << "toward 160";
    // The 13 updates of the turn-around and these 50 make 1.008 s, just over the second for which
    // the side is kept. That second is thus counted from the start of the turn, not from its end.
    for (int i = 0; i < 50; ++i)
        crab->updateFlipAnimations();
    // Facing is set again so that the passed time is the one thing that differs from the refused
    // request above.
    face(*crab, 170.0);
    crab->turnTowardsUpright(10.0, 1000.0, 360.0);
    EXPECT_TRUE(crab->getTurnFlip().active);
}

TEST_F(SteeringTest, ThrustNeverSpeedsUpACreaturePastItsLimitButMayTurnItsMotion)
{
    auto fish = creature();
    // Top speed 2 widths per second: 60.
    struct Case {
        const char* name;
        Vector2 velocity;
        Vector2 target;
        bool pushed;
        double speedAfter;
    };
    // An acceleration of 10 widths is 300 per second squared, or 4.8 in one update. Pushing 4.8
    // straight across a speed of 500 would lengthen it to about 500.02, beyond the tolerance, so
    // the last case also needs the push to lean backwards a little.
    const Case cases[] = {
        {"from rest toward the target", {0, 0}, {100, 0}, true, 4.8},
        {"already at its top speed", {60, 0}, {100, 0}, false, 60.0},
        {"faster than its limit, straight on", {500, 0}, {100, 0}, false, 500.0},
        {"faster than its limit, across", {500, 0}, {0, -100}, true, 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a physics step the force of the previous case would still be on the body and be
        // counted again.
        PhysicsBridge::clearForces(fish->getBody());
        fish->setVelocity(c.velocity.x, c.velocity.y);
        fish->steerTowards(c.target, 2.0, 10.0, true);
        const Vector2 push = pushOf(*fish);
        EXPECT_EQ(push.lengthSquared() > 0.0, c.pushed);
        EXPECT_NEAR((c.velocity + push).length(), c.speedAfter, 1e-3);
    }
}

TEST_F(SteeringTest, FinSwimmersThrustOnlyFacingTheTargetAndOnlyInWaterWhenTheyNeedIt)
{
    auto fish = creature();
    fish->setSteerFlag(true);
    struct Case {
        const char* name;
        double facing;
        bool uprightLimited;
        bool pushed;
    };
    // The target lies at 0 degrees, so the facing angle is also the error. Being upright-limited
    // lifts the 25 degree rule, as such a creature may be unable to point at its target.
    const Case cases[] = {
        {"facing within 25 degrees", 20.0, false, true},
        {"30 degrees off", 30.0, false, false},
        {"30 degrees off, upright-limited", 30.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsBridge::clearForces(fish->getBody());
        fish->setUprightTurn(c.uprightLimited, 0.0);
        face(*fish, c.facing);
        fish->setVelocity(0, 0);
        fish->steerTowards(Vector2(100, 0), 2.0, 10.0, true);
        EXPECT_EQ(pushOf(*fish).lengthSquared() > 0.0, c.pushed);
    }

    // Out of the water: 10 units above the surface still steers, 11 does not.
    m_level.addWater(0.0);
    auto swimmer = m_level.add(makeCreature("swimmer", 30.0));
    swimmer->setOptionC(true);
    for (double height : {10.0, 11.0}) {
        PhysicsBridge::clearForces(swimmer->getBody());
        swimmer->setPosition(Vector2(0, -height));
        // The target is at the swimmer's own height, so the direction is the same in both cases
        // and just the distance from the water decides.
        swimmer->steerTowards(Vector2(100, -height), 2.0, 10.0, true);
        EXPECT_EQ(pushOf(*swimmer).lengthSquared() > 0.0, height == 10.0) << height;
    }
}

} // namespace
