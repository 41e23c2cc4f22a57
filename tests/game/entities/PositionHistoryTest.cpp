/*
 * Tests the trail a creature leaves and the squeeze that trail allows. The first three tests feed
 * positions straight into a PositionHistory and ask what it kept, or whether it leads back through
 * a point. The last two put a player creature between walls in a physics level, where the order
 * matters: trail, walls, one world step, steering, then update, which starts, holds or ends the
 * pass. They read the outcome from the pass state and the radius of the creature's first circle.
 */
#include "game/entities/ElementEntity.h"
#include "game/entities/PositionHistory.h"
#include "game/world/PhysicsScale.h"
#include "tests/game/world/WorldFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// Records a straight swim from one point to another, a sample every 4 units, oldest first.
void swim(PositionHistory& history, const Vector2& from, const Vector2& to, double width = 30.0)
{
    const Vector2 way = to - from;
    // Rounds to the nearest whole number of steps and records both ends: 80 units give 20 steps
    // and 21 samples, while (60, -30), 67.08 long, gives 17 steps of about 3.95.
    const int steps = static_cast<int>(way.length() / 4.0 + 0.5);
    for (int i = 0; i <= steps; ++i)
        history.recordPosition(from + way * (static_cast<double>(i) / steps), width);
}

class PositionHistoryTest : public worldtest::WorldFixture {
protected:
    // A player creature of width 30 (a circle of radius 15) at the origin, with a trail.
    static std::shared_ptr<ElementEntity> player(worldtest::TestLevel& level)
    {
        auto shark = level.add(makeCreature("shark", 30.0));
        shark->setPlayer(true);
        // The tests dereference getPositionHistory(), so the trail is created here, before they
        // get the creature.
        shark->createPositionHistory();
        return shark;
    }

    static void moveTo(ElementEntity& entity, const Vector2& at)
    {
        // Entity and body each hold a position, the body's in physics units, so both are set. No
        // world step follows, so the next update starts from exactly this place.
        entity.setPosition(at);
        b2Body* body = entity.getBody();
        body->SetTransform(b2Vec2(static_cast<float>(at.x * physicsScale), static_cast<float>(at.y * physicsScale)),
                           body->GetAngle());
    }
};

TEST_F(PositionHistoryTest, TheTrailKeepsSixThousandSamplesAtLeastFourUnitsApart)
{
    PositionHistory history;
    history.recordPosition(Vector2(0, 0), 30.0);
    history.recordPosition(Vector2(3.9, 0), 30.0);
    EXPECT_EQ(history.getCount(), 1) << "3.9 units on is still the same place";
    // The distance counts from the last kept sample, (0, 0), not from the dropped one at 3.9.
    // Exactly 4 is enough, and index 0 is the newest sample.
    history.recordPosition(Vector2(4, 0), 31.0);
    ASSERT_EQ(history.getCount(), 2);
    EXPECT_EQ(history.getSample(0).position, Vector2(4, 0));
    EXPECT_EQ(history.getSample(0).width, 31.0);

    // Adds 5999 samples to the two already held, 6001 in all, so just (0, 0) is pushed out. The
    // newest lies at 4 * 6000 = 24000.
    for (int i = 2; i <= 6000; ++i)
        history.recordPosition(Vector2(4.0 * i, 0), 30.0);
    EXPECT_EQ(history.getCount(), 6000);
    EXPECT_EQ(history.getSample(5999).position, Vector2(4, 0)) << "the 6001st sample took the oldest's place";
    EXPECT_EQ(history.getSample(0).position, Vector2(24000, 0));
}

TEST_F(PositionHistoryTest, ACreatureCameThroughWhenItsTrailLeadsBackAheadOfItThroughThePoint)
{
    struct Case {
        const char* what;
        std::vector<Vector2> trail;
        double angle;
        bool through;
    };
    // Angles are in degrees and 90 points towards negative y, which is why the trail from (0, -80)
    // lies ahead of a creature going north. A trail reaching 80 ahead counts; one reaching 20 does
    // not at width 30.
    const Case cases[] = {
        {"from the east, going east", {Vector2(80, 0), Vector2(0, 0)}, 0.0, true},
        {"from the east, a little aslant", {Vector2(60, -30), Vector2(0, 0)}, 0.0, true},
        {"past the point and back", {Vector2(80, 0), Vector2(-20, 0), Vector2(0, 0)}, 0.0, true},
        {"from the north, going north", {Vector2(0, -80), Vector2(0, 0)}, 90.0, true},
        {"from the west, going east", {Vector2(-80, 0), Vector2(0, 0)}, 0.0, false},
        {"from the east, going north", {Vector2(80, 0), Vector2(0, 0)}, 90.0, false},
        {"a trail that ends just ahead", {Vector2(20, 0), Vector2(0, 0)}, 0.0, false},
        {"never moved", {Vector2(0, 0), Vector2(0, 0)}, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PositionHistory history;
        for (std::size_t i = 1; i < c.trail.size(); ++i)
            swim(history, c.trail[i - 1], c.trail[i]);
        EXPECT_EQ(history.cameThrough(Vector2(0, 0), c.angle, 0.45, 30.0), c.through);
    }
}

TEST_F(PositionHistoryTest, ACreatureMoreThanTwiceAsWideAsWhenItCameThroughStaysIn)
{
    struct Case {
        double widthThen;
        bool through;
    };
    // The limit itself still passes: twice 12.5 is exactly the present 25, while twice 12.4 is
    // 24.8 and falls short.
    for (const Case& c : {Case{13.0, true}, Case{12.5, true}, Case{12.4, false}}) {
        SCOPED_TRACE(c.widthThen);
        PositionHistory history;
        swim(history, Vector2(80, 0), Vector2(4, 0), c.widthThen);
        // The newest sample has the present width in every case, so only the older ones, from 80
        // down to 4, decide the result.
        history.recordPosition(Vector2(0, 0), 25.0);
        EXPECT_EQ(history.cameThrough(Vector2(0, 0), 0.0, 0.45, 25.0), c.through);
    }
}

TEST_F(PositionHistoryTest, WedgedBetweenTwoWallsTheCreatureSqueezesBackOutTheWayItCame)
{
    struct Case {
        const char* what;
        bool cameFromEast;
        bool bothWalls;
        bool squeezes;
    };
    const Case cases[] = {
        {"came in from the east and steers east", true, true, true},
        {"never moved", false, true, false},
        {"touching one wall only", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        worldtest::TestLevel level;
        auto shark = player(level);
        PositionHistory& history = *shark->getPositionHistory();
        if (c.cameFromEast)
            swim(history, Vector2(80, 0), Vector2(4, 0));
        // The wall's near face is at 24.5 - 10 = 14.5 from the creature's centre, so a circle of
        // radius 15 overlaps it by half a unit.
        level.add(worldtest::wallBox(Vector2(0, -24.5), 200, 20));
        if (c.bothWalls)
            level.add(worldtest::wallBox(Vector2(0, 24.5), 200, 20));
        // Box2D finds contacts while stepping, so without this step the new walls would not yet
        // touch the creature.
        level.engine().getWorld()->Step(0.016f, 8, 3);
        history.setSteerDirection(Vector2(1, 0));
        history.update(*shark);
        ASSERT_EQ(history.isPassing(), c.squeezes);
        if (!c.squeezes) {
            EXPECT_NEAR(PositionHistory::firstCircleRadius(*shark), 15.0 * physicsScale, 1e-6);
            continue;
        }
        EXPECT_EQ(history.getPassAngle(), 0.0);
        // 0.8 * 15 is 12, which clears the walls at 14.5.
        EXPECT_NEAR(PositionHistory::firstCircleRadius(*shark), 0.8 * 15.0 * physicsScale, 1e-6);

        // Backing away from the gap: held where the squeeze started, still squeezing.
        moveTo(*shark, Vector2(-5, 0));
        history.update(*shark);
        EXPECT_TRUE(history.isPassing());
        EXPECT_NEAR(shark->getBody()->GetPosition().x, 0.0f, 1e-6);

        // Through: its own size again.
        moveTo(*shark, Vector2(0.66 * shark->getRadius(), 0));
        history.update(*shark);
        EXPECT_FALSE(history.isPassing());
        EXPECT_NEAR(PositionHistory::firstCircleRadius(*shark), 15.0 * physicsScale, 1e-6);
    }
}

TEST_F(PositionHistoryTest, SwimmingOffTheSqueezeDirectionEndsIt)
{
    worldtest::TestLevel level;
    auto shark = player(level);
    PositionHistory& history = *shark->getPositionHistory();
    swim(history, Vector2(80, 0), Vector2(4, 0));
    level.add(worldtest::wallBox(Vector2(0, -24.5), 200, 20));
    level.add(worldtest::wallBox(Vector2(0, 24.5), 200, 20));
    level.engine().getWorld()->Step(0.016f, 8, 3);
    history.setSteerDirection(Vector2(1, 0));
    history.update(*shark);
    ASSERT_TRUE(history.isPassing());

    // Swimming 50 degrees off the squeeze goes on; 70 degrees off ends it.
    for (double degrees : {50.0, 70.0}) {
        // The order of the angles matters: 70 ends the pass, so 50 has to be tried while it is
        // still going on.
        Vector2 velocity;
        velocity.setPolar(1.0, degrees);
        shark->getBody()->SetLinearVelocity(b2Vec2(static_cast<float>(velocity.x), static_cast<float>(velocity.y)));
        history.update(*shark);
        EXPECT_EQ(history.isPassing(), degrees < 60.0) << degrees;
    }
}

} // namespace
