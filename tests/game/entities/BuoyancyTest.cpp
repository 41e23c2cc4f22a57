#include "game/entities/BuoyancyPoint.h"
#include "game/entities/ElementEntity.h"
#include "game/world/PhysicsBridge.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// Water whose surface lies at y = 0; a creature of width 40 placed at a depth (positive below).
class BuoyancyTest : public worldtest::WorldFixture {
protected:
    BuoyancyTest() { m_level.addWater(0.0); }

    std::shared_ptr<ElementEntity> creatureAt(double depth)
    {
        auto creature = makeCreature("float", 40.0);
        creature->setPosition(Vector2(0, depth));
        return m_level.add(creature);
    }

    // The vertical force applied, in units of 0.03 x body mass (positive downwards).
    static double appliedForce(const ElementEntity& entity)
    {
        const b2Body* body = entity.getBody();
        return PhysicsBridge::getAccumulatedForce(body).y / (physicsScale * body->GetMass());
    }

    worldtest::TestLevel m_level;
};

TEST_F(BuoyancyTest, TheForceBlendsFromWaterLiftToAirForceOverTenUnitsAroundTheSurface)
{
    BuoyancyPoint point;
    point.airForce = 2000.0;
    point.waterLift = 600.0;
    struct Case {
        double depth;
        double airRamp;
        double force;
    };
    const Case cases[] = {
        {50.0, 1.0, -600.0},   // deep: the full lift, upwards
        {10.0, 1.0, -600.0},
        {5.0, 1.0, 700.0},     // half way: 0.5 x 2000 - 0.5 x 600
        {0.001, 1.0, 1999.74}, // just below the surface: nearly the whole air force
        {0.0, 1.0, -600.0},    // at the surface the blend starts again from the lift
        {-5.0, 1.0, 700.0},
        {-20.0, 1.0, 2000.0},
        {-5.0, 0.0, -600.0},   // just out of the water with no ramp yet: still the lift
        {-20.0, 0.5, 700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", ramp " << c.airRamp);
        auto creature = creatureAt(c.depth);
        point.apply(*creature, c.airRamp);
        EXPECT_NEAR(appliedForce(*creature), c.force, 0.1);
        EXPECT_EQ(point.isInWater(*creature), c.depth > 0.0);
    }
}

TEST_F(BuoyancyTest, ATriangleRightsABoatUnderWaterAndOnlyItsCentrePullsInTheAir)
{
    for (double depth : {200.0, -200.0}) {
        SCOPED_TRACE(depth);
        auto boat = creatureAt(depth);
        boat->addBuoyancyTriangle(0.5, 0.0, 0.375);
        for (int i = 0; i < boat->getBuoyancyPointCount(); ++i)
            boat->getBuoyancyPoint(i).apply(*boat, 1.0);
        // Under water: the point below the centre pulls down by 2000, each side point lifts by 4000.
        EXPECT_NEAR(appliedForce(*boat), depth > 0.0 ? 2000.0 - 8000.0 : 3500.0, 0.5);
    }
}

TEST_F(BuoyancyTest, OffsetPointsFollowTheBodyMirroredWhenFlipped)
{
    auto boat = creatureAt(100.0);
    boat->addBuoyancyPointAt(Vector2(0.5, 0.25), 0.0, 1000.0);
    const BuoyancyPoint& point = boat->getBuoyancyPoint(0);
    struct Case {
        bool flipped;
        double angle;
        Vector2 expected;
    };
    // Width 40: the offset is (20, 10) before flip and rotation.
    const Case cases[] = {
        {false, 0.0, Vector2(20, 110)},
        {true, 0.0, Vector2(20, 90)},
        {false, 90.0, Vector2(10, 80)},
        {true, 90.0, Vector2(-10, 80)},
    };
    for (const Case& c : cases) {
        boat->setFlipY(c.flipped);
        boat->setAngle(c.angle);
        const Vector2 at = point.getWorldPosition(*boat);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.flipped << " " << c.angle;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.flipped << " " << c.angle;
    }
}

TEST_F(BuoyancyTest, ABodyThatIsNotDynamicGetsNoForce)
{
    auto rock = creatureAt(5.0);
    rock->getBody()->SetType(b2_staticBody);
    BuoyancyPoint point;
    point.apply(*rock, 1.0);
    EXPECT_EQ(PhysicsBridge::getAccumulatedForce(rock->getBody()).y, 0.0);
}

} // namespace
