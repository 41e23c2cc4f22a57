/*
 * Checks how a creature's ground state follows from its Box2D contacts. Each test puts a round
 * walker in a level, adds static stones or a floor that overlap it slightly, runs one physics step
 * so that the contacts exist, and then calls the ground object's update() itself. The angle of a
 * contact decides whether it counts as ground, the one nearest straight down supplies the normal,
 * and a timer keeps the ground recent for a short while after it is lost. Positive y points down
 * throughout.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/EntityOnGround.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class EntityOnGroundTest : public worldtest::WorldFixture {
protected:
    // A walker of width 30 (a circle of radius 15) at the origin of a side-scrolling level.
    static std::shared_ptr<ElementEntity> walker(worldtest::TestLevel& level)
    {
        level.level().setSideScroll(true);
        auto crab = level.add(makeCreature("crab", 30.0));
        crab->createOnGround();
        return crab;
    }

    // A static circle of radius 5 touching the walker, the given degrees round from straight down
    // (positive toward +x).
    static std::shared_ptr<ElementWall> pebble(double degreesFromDown)
    {
        const double radians = degreesFromDown * degreesToRadians;
        auto stone = std::make_shared<ElementWall>();
        // The centres are 19.5 apart while the radii add up to 15 + 5 = 20, so the circles overlap
        // by 0.5 and the physics step finds a contact. The shape's 0.5 is a fraction of the width:
        // 0.5 x 10 = 5.
        stone->setPosition(Vector2(std::sin(radians), std::cos(radians)) * 19.5);
        stone->setWidth(10);
        stone->setHeight(10);
        stone->getShapes()->addShape(std::make_shared<ShapeDefCircle>(Vector2(), 0.5));
        return stone;
    }

    // Steps the Box2D world alone, not the level, so the ground state moves on only when a test
    // calls update().
    static void settle(worldtest::TestLevel& level) { level.engine().getWorld()->Step(0.016f, 8, 3); }
};

TEST_F(EntityOnGroundTest, ContactsWithinFiftyDegreesOfStraightDownAreGround)
{
    struct Case {
        const char* what;
        std::shared_ptr<ElementWall> wall;
        bool ground;
        double normalDegrees;
    };
    const Case cases[] = {
        {"a stone straight below", pebble(0), true, 90},
        {"49 degrees toward +x", pebble(49), true, 90 + 49},
        {"49 degrees toward -x", pebble(-49), true, 90 - 49},
        {"51 degrees", pebble(51), false, 0},
        {"beside it", pebble(90), false, 0},
        {"above it", pebble(180), false, 0},
        {"a floor (a polygon face)", worldtest::wallBox(Vector2(0, 24.5), 200, 20), true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        worldtest::TestLevel level;
        auto crab = walker(level);
        level.add(c.wall);
        settle(level);
        EntityOnGround& ground = *crab->getOnGround();
        ground.update(*crab);
        EXPECT_EQ(ground.isOnGround(), c.ground);
        EXPECT_EQ(ground.wasOnGroundRecently(), c.ground);
        if (!c.ground)
            continue;
        const Vector2& normal = ground.getGroundNormal();
        EXPECT_NEAR(normal.length(), 1.0, 1e-9);
        // The normal points from the ground to the walker, and y is negated so that up reads as 90
        // degrees. A stone 49 degrees toward +x gives the normal (-0.755, -0.656), hence
        // atan2(0.656, -0.755) = 139.
        EXPECT_NEAR(angleDifference(atan2Degrees(-normal.y, normal.x), c.normalDegrees), 0.0, 0.01);
    }
}

TEST_F(EntityOnGroundTest, TheContactNearestStraightDownGivesTheNormal)
{
    worldtest::TestLevel level;
    auto crab = walker(level);
    level.add(pebble(40));
    level.add(pebble(-10));
    settle(level);
    EntityOnGround& ground = *crab->getOnGround();
    ground.update(*crab);
    ASSERT_TRUE(ground.isOnGround());
    const Vector2& normal = ground.getGroundNormal();
    // The stones nudge the body a little in the physics step; the other stone would give 130.
    EXPECT_NEAR(atan2Degrees(-normal.y, normal.x), 80.0, 0.5);
}

TEST_F(EntityOnGroundTest, LeavingTheGroundStaysRecentForATenthOfASecond)
{
    worldtest::TestLevel level;
    auto crab = walker(level);
    level.add(pebble(0));
    settle(level);
    EntityOnGround& ground = *crab->getOnGround();
    ground.update(*crab);
    ASSERT_TRUE(ground.isOnGround());

    // Lifted clear: the contact is gone after the next physics step.
    b2Body* body = crab->getBody();
    body->SetTransform(b2Vec2(0.0f, static_cast<float>(-200.0 * physicsScale)), body->GetAngle());
    settle(level);
    int recentUpdates = 0;
    for (int update = 0; update < 20; ++update) {
        ground.update(*crab);
        EXPECT_FALSE(ground.isOnGround());
        recentUpdates += ground.wasOnGroundRecently() ? 1 : 0;
    }
    // 0.1 s at 0.016 s per update: 6 updates (0.096 s), not the 10 of a 0.01 step.
    EXPECT_EQ(recentUpdates, 6);
}

TEST_F(EntityOnGroundTest, WithoutSideScrollingThereIsNoGround)
{
    worldtest::TestLevel level;
    auto crab = walker(level);
    // walker() has just turned side scrolling on, so it is switched off again before the stone's
    // contact is made.
    level.level().setSideScroll(false);
    level.add(pebble(0));
    settle(level);
    EntityOnGround& ground = *crab->getOnGround();
    for (int update = 0; update < 10; ++update)
        ground.update(*crab);
    EXPECT_FALSE(ground.isOnGround());
    // The timer starts at 1000 s, so a creature that never stood does not count as recently
    // grounded; ten updates add 10 x 0.016 = 0.16.
    EXPECT_NEAR(ground.getTimeSinceGround(), 1000.16, 1e-9);
}

} // namespace
